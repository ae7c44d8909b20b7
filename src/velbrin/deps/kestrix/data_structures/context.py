"""The one context of the process, through which every object reaches the Java engine."""

import atexit
import datetime
import functools
import gc
import os
import threading
from pathlib import Path
from types import SimpleNamespace

import _jpype
import jpype

from velbrin.deps import kestrix
from velbrin.deps.kestrix import _gate
from velbrin.deps.kestrix.data_structures import java_options

_ENGINE_JAR = str(Path(__file__).parent.parent / "engine.jar")

_JVM_OPTIONS = (
    # Java would cut the main thread's stack to 1 MB, and Python would crash where it raises RecursionError.
    "-Xss8m",
    # Signals stay Python's. With JPype's own handling, Ctrl-C ends the process or fails a later call.
    "-Xrs",
)

_lock = threading.Lock()
_context = None
# Why the JVM that the process created could not start the engine: it cannot be created again.
_failed_start = None


class TSContext:
    """Starts the Java virtual machine, and holds the bridge to it. Get it from :func:`get_or_create`."""

    def __init__(self):
        # These modules import the classes that import this one.
        from velbrin.deps.kestrix.data_structures.cross_language import heap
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
        variables = java_options.given()
        try:
            _start(self.java_bridge)
            self._packages = self.java_bridge.package_root
            _register_conversions(self._packages)
            heap.reserve()
        except Exception as error:
            # Before the JVM was created, as where Java refuses the options, a later start may try others.
            if not self.is_jvm_active:
                raise
            _fail(variables, error)

    @property
    def packages(self):
        """The roots of the Java packages, through which work in the engine begins."""
        _gate.gate.admit()
        return self._packages

    @property
    def is_jvm_active(self):
        return jpype.isJVMStarted()


def get_or_create():
    """Return the context. The first call starts the Java virtual machine."""
    global _context
    with _gate.gate:
        if _context is None:
            if _gate.gate.passage() != "open":
                # Started now, the JVM would outlive JPype's exit, and abort the process.
                raise RuntimeError(_gate.EXITED)
            with _lock:
                if _failed_start is not None:
                    raise RuntimeError(_failed_start)
                if _context is None:
                    _context = TSContext()
    if _context._process != os.getpid():
        raise RuntimeError(_gate.FORKED)
    if not _context.is_jvm_active:
        raise RuntimeError(_gate.EXITED if _gate.gate.passage() != "open" else _gate.STOPPED)
    return _context


def _fail(variables, error):
    """Raises the error of a start that failed once the JVM was created, and keeps its reason for later
    starts."""
    global _failed_start
    # JPype raises Java's own errors, a SystemError or a RuntimeError of its own, by release.
    reason = str(error).strip().splitlines()[0] if str(error).strip() else type(error).__name__
    options = f" with {java_options.described(variables)}" if variables else ""
    _failed_start = (
        f"the Java virtual machine failed to start the time-series engine in this process{options} "
        f"({reason}), and a process cannot start it twice: start a new process, with options that give the "
        "engine room, such as JAVA_TOOL_OPTIONS=-Xmx1g"
    )
    raise RuntimeError(
        f"Java failed to start the time-series engine{options}, so it cannot start in this process: {reason}"
    ) from error


def _stop():
    """Stops the JVM as JPype's own exit would, once the gate has closed."""
    _gate.close()
    if _jpype_exit is None:
        _gate.stop()
    else:
        _jpype_exit()


# Runs before JPype's exit and the package's, which stop the JVM, and before the atexit callbacks registered
# earlier, which may use series on the exiting thread.
atexit.register(_gate.close)

# JPype stops the JVM at exit in a callback that it registers when first imported. Where the package was
# imported first, its own callback, registered then, stops it instead, so that every callback registered
# after that import runs first.
_jpype_exit = getattr(getattr(jpype, "_core", None), "_JTerminate", None)
if _jpype_exit is not None and kestrix._stops_jvm:
    atexit.unregister(_jpype_exit)

# Every way that JPype stops the JVM (its exit, the package's, `jpype.shutdownJVM`) ends here. The gate learns
# of it first, while this thread holds the GIL, so that no thread enters JPype again; and a child made by
# fork, whose JVM is its parent's, never stops it, since the JVM would wait for ever.
_jpype_shutdown = _jpype.shutdown


def _shutdown(*arguments):
    if _gate.stop():
        _jpype_shutdown(*arguments)


_jpype.shutdown = _shutdown


# JPype runs Java's collector whenever Python's runs. In a child made by fork the JVM is the parent's, and
# that would wait for ever for the parent's threads; and Python may collect in the child before any of its
# own code runs. So the hook is out of Python's collector while the process forks, and stays out in the
# child. JPype 1.4 hooks it in twice.
_collector_hooks = []


def _before_fork():
    if _context is not None:
        _collector_hooks[:] = [hook for hook in gc.callbacks if hook == _jpype._collect]
        gc.callbacks[:] = [hook for hook in gc.callbacks if hook != _jpype._collect]


def _after_fork_in_parent():
    gc.callbacks.extend(_collector_hooks)
    _collector_hooks.clear()


os.register_at_fork(before=_before_fork, after_in_parent=_after_fork_in_parent)


def _start(bridge):
    # The bridge passes on keywords only, and JPype takes the JVM's own options by position only.
    bridge._jpype = SimpleNamespace(startJVM=functools.partial(jpype.startJVM, *_JVM_OPTIONS))
    try:
        jvm_path = jpype.getDefaultJVMPath()
        # Some options that Java refuses would end this process as the JVM starts, and a heap or a metaspace
        # too small for the engine would fail the start here, where the JVM cannot be started again.
        java_options.check(jvm_path, _JVM_OPTIONS, _ENGINE_JAR)
        bridge.startJVM(
            jvmpath=jvm_path, classpath=[_ENGINE_JAR, *filter(None, jpype.getClassPath().split(os.pathsep))]
        )
        _gate.gate.started()
    except jpype.JVMNotFoundException as missing:
        raise RuntimeError(
            "time series need Java 17 or later, and none was found: install it (on Debian and Ubuntu, "
            "openjdk-17-jre-headless) or point JAVA_HOME at it"
        ) from missing
    finally:
        bridge._jpype = jpype
        # Also where the exit turns this thread away as the start ends.
        if jpype.isJVMStarted() and threading.current_thread() is not threading.main_thread():
            # At exit Java would wait for ever for the thread that started it, unless that is a daemon.
            thread = jpype.JClass("java.lang.Thread")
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
