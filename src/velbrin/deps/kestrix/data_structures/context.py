"""The one context of the process, through which every object reaches the Java engine."""

import atexit
import datetime
import functools
import os
import threading
import time
from pathlib import Path
from types import SimpleNamespace

import jpype

_ENGINE_JAR = str(Path(__file__).parent.parent / "engine.jar")

_JVM_OPTIONS = (
    # Java would cut the main thread's stack to 1 MB, and Python would crash where it raises RecursionError.
    "-Xss8m",
    # Signals stay Python's. With JPype's own handling, Ctrl-C ends the process or fails a later call.
    "-Xrs",
)

# How long the exit waits for calls from the engine into Python that are under way, in milliseconds, and
# then, where other threads run, for those on their way to Java to get there and on to the gate, in seconds.
_DRAIN_MILLIS = 5000
_SETTLE_SECONDS = 0.05

_lock = threading.Lock()
_context = None
# The thread that closes the engine's gate into Python as the interpreter exits, and whether it has.
_closer = None
_closed = False


class TSContext:
    """Starts the Java virtual machine, and holds the bridge to it. Get it from :func:`get_or_create`."""

    def __init__(self):
        # These modules import the classes that import this one.
        from velbrin.deps.kestrix.data_structures.cross_language.corvane import JPypeJavaBridge
        from velbrin.deps.kestrix.functions import interpolators

        if self.is_jvm_active:
            raise RuntimeError(
                "another library has already started the Java virtual machine, without the time-series "
                "engine: make a time series before using that library"
            )
        self._process = os.getpid()
        self.interpolators = interpolators
        self.java_bridge = JPypeJavaBridge(self)
        _start(self.java_bridge)
        self._packages = self.java_bridge.package_root
        _register_conversions(self._packages)

    @property
    def packages(self):
        """The roots of the Java packages, through which work in the engine begins."""
        admit()
        return self._packages

    @property
    def is_jvm_active(self):
        return jpype.isJVMStarted()


def get_or_create():
    """Return the context. The first call starts the Java virtual machine."""
    global _context
    admit()
    if _context is None:
        with _lock:
            if _context is None:
                _context = TSContext()
    if _context._process != os.getpid():
        raise RuntimeError(
            "the Java virtual machine does not survive a fork: start worker processes that use time series "
            'with multiprocessing.get_context("spawn")'
        )
    if not _context.is_jvm_active:
        raise RuntimeError("the Java virtual machine was stopped, and cannot start twice in one process")
    return _context


def admit():
    """Let the calling thread on to work in the engine, unless the interpreter is exiting.

    Then only the thread that exits goes on, since atexit callbacks may still compute with series. Any other
    waits for ever without the GIL, as Python would end it anyway: in the engine's gate while the exit waits
    for the calls into Python under way, which gives up this thread's own; afterwards here, since the JVM
    may be gone.
    """
    closer = _closer
    if closer is None or closer == threading.get_ident():
        return
    if not _closed and _context is not None:
        _context._packages.time_series.core.utils.PythonGate.admit()
    parked = threading.Lock()
    parked.acquire()
    parked.acquire()


def _close_gate(gate):
    # Registered once the JVM runs, so that it runs before JPype's own exit, which frees what callbacks need
    # without waiting for those under way. JPype lets go of the GIL while Java waits for them.
    global _closer, _closed
    if not jpype.isJVMStarted():
        return
    _closer = threading.get_ident()
    gate.close(_DRAIN_MILLIS)
    _closed = True
    if threading.active_count() > 1:
        # A thread that passed the gate just before it closed may still be on its way to a call into Java,
        # which would fail once JPype has shut down.
        time.sleep(_SETTLE_SECONDS)


def _start(bridge):
    # The bridge passes on keywords only, and JPype takes the JVM's own options by position only.
    bridge._jpype = SimpleNamespace(startJVM=functools.partial(jpype.startJVM, *_JVM_OPTIONS))
    try:
        bridge.startJVM(classpath=[_ENGINE_JAR, *filter(None, jpype.getClassPath().split(os.pathsep))])
    except jpype.JVMNotFoundException as missing:
        raise RuntimeError(
            "time series need Java 17 or later, and none was found: install it (on Debian and Ubuntu, "
            "openjdk-17-jre-headless) or point JAVA_HOME at it"
        ) from missing
    finally:
        bridge._jpype = jpype
    atexit.register(_close_gate, bridge.package_root.time_series.core.utils.PythonGate)
    if threading.current_thread() is not threading.main_thread():
        # At exit Java would wait for ever for the thread that started it, unless that is a daemon.
        thread = bridge.package_root.java.lang.Thread
        thread.detach()
        thread.attachAsDaemon()


def _register_conversions(packages):
    from velbrin.deps.kestrix.data_structures.observations.TRS import TRS

    time = packages.java.time

    # JPype's own conversion, to Instant, drops the offset.
    @jpype.JConversion(time.ZonedDateTime, instanceof=datetime.datetime)
    def to_zoned_date_time(cls, moment):
        offset = moment.utcoffset() or datetime.timedelta()
        zone = time.ZoneOffset.ofTotalSeconds(int(offset.total_seconds()))
        return cls.of(*moment.timetuple()[:6], moment.microsecond * 1000, zone)

    @jpype.JConversion(packages.time_series.core.utils.TRS, instanceof=TRS)
    def to_engine_trs(cls, trs):
        return trs._j_trs
