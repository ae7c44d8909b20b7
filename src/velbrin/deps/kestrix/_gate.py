"""The gate between Python and the engine, which the package closes as the interpreter exits.

At exit JPype stops the JVM and frees what its calls need, without waiting for the calls under way: a thread
inside one then aborts the process or hangs it. So every call from Python into the engine passes `gate`,
which counts it in native code, and the exit first turns other threads away and waits, a while, for those
inside. Host code passes it as `with gate:`. This module imports nothing of the engine, so that the exit
can close the gate even while another thread is still starting the JVM.
"""

import sys
import time

from velbrin.deps.kestrix.exceptions import _gate as gate

_CONTEXT = "velbrin.deps.kestrix.data_structures.context"

# How long the exit waits for other threads to leave the engine, in seconds.
DRAIN_SECONDS = 5.0

# Why a call is refused. The gate raises these as they stand.
EXITED = (
    "time series cannot be used any more: the interpreter is exiting, and has stopped the Java virtual "
    "machine, or will not start it now"
)
STOPPED = "the Java virtual machine was stopped, and cannot start twice in one process"
FORKED = (
    "the Java virtual machine does not survive a fork: start worker processes that use time series with "
    'multiprocessing.get_context("spawn")'
)


def close():
    """Turn every other thread away from the engine, and wait, at most `DRAIN_SECONDS`, for those inside to
    come out. The calling thread, which runs the exit, goes on using series until the JVM stops. Nothing
    starts the JVM from now on. In a child made by fork, whose JVM is its parent's, this does nothing."""
    if not gate.close():
        return
    deadline = time.monotonic() + DRAIN_SECONDS
    closed = _close_engine_gate(False)
    while gate.others_inside() > 0 and (left := deadline - time.monotonic()) > 0:
        # Another thread may be starting the JVM, whose gate then has to close too. The wait is short, so
        # that Ctrl-C, which Python handles between two steps of this loop, ends it at once.
        closed = _close_engine_gate(closed)
        gate.wait(min(left, 0.01))


def stop():
    """The JVM is about to stop: from now on no call reaches it, and a thread that comes back to it from a
    Python function stays where it is. False in a child made by fork, which must not stop its parent's JVM."""
    return gate.stop()


def _close_engine_gate(closed):
    # From then on, a call from the engine into Python on another thread fails at once, and that thread
    # comes back out of the engine, to leave the gate here.
    context = getattr(sys.modules.get(_CONTEXT), "_context", None)
    if closed or context is None or not context.is_jvm_active:
        return closed
    context._packages.time_series.core.utils.PythonGate.close()
    return True
