"""The gate between Python and the engine, which the package closes as the interpreter exits.

At exit JPype stops the JVM and frees what its calls need, without waiting for the calls under way: a thread
inside one then aborts the process or hangs it. So every call from Python into the engine, and every call
from the engine back into Python, runs between `enter` and `leave`, and the exit first turns other threads
away and waits, a while, for those inside. This module imports nothing of the engine, so that the exit can
close the gate even while another thread is still starting the JVM.
"""

import functools
import sys
import threading
import time

_CONTEXT = "velbrin.deps.kestrix.data_structures.context"

# How long the exit waits for other threads to leave the engine, in seconds.
DRAIN_SECONDS = 5.0

# The calls of each thread that is inside, however deeply they nest, by thread.
_inside = {}
_drained = threading.Condition()
# The thread that runs the exit, once it has begun.
_closer = None


def enter():
    """Count the calling thread in, for a call into the engine. Once the interpreter exits, any thread but
    the exiting one gets `SystemExit` instead."""
    ident = threading.get_ident()
    _inside[ident] = _inside.get(ident, 0) + 1
    # Counted before the closer is read, and the closer is set before the count is read: a thread either
    # sees the exit begun, or the exit sees it inside.
    closer = _closer
    if closer is not None and closer != ident:
        leave()


def leave():
    """Count the calling thread out again. A thread that was inside as the interpreter began to exit gets
    `SystemExit`, so that it ends as Python ends daemon threads, and lets go of its locks on the way."""
    ident = threading.get_ident()
    depth = _inside[ident] - 1
    if depth:
        _inside[ident] = depth
    else:
        del _inside[ident]
    closer = _closer
    if closer is not None and closer != ident:
        if not depth:
            with _drained:
                _drained.notify_all()
        raise SystemExit


class _Gate:
    """`with gate:` is a call into the engine."""

    def __enter__(self):
        enter()

    def __exit__(self, *failure):
        leave()


gate = _Gate()


def through_gate(function):
    """`function` as a call into the engine."""

    @functools.wraps(function)
    def gated(*args, **kwargs):
        enter()
        try:
            return function(*args, **kwargs)
        finally:
            leave()

    return gated


def admit():
    """Let the calling thread start work in the engine, unless the interpreter is exiting: then `SystemExit`,
    for any thread but the exiting one."""
    enter()
    leave()


def close():
    """Turn every other thread away from the engine, and wait, at most `DRAIN_SECONDS`, for those inside to
    come out. The calling thread, which runs the exit, goes on using series."""
    global _closer
    if _closer is not None:
        return
    _closer = threading.get_ident()
    deadline = time.monotonic() + DRAIN_SECONDS
    closed = _close_engine_gate(False)
    while len(_inside) > (_closer in _inside) and (left := deadline - time.monotonic()) > 0:
        # Another thread may be starting the JVM, whose gate then has to close too.
        closed = _close_engine_gate(closed)
        with _drained:
            _drained.wait(min(left, 0.01))


def _close_engine_gate(closed):
    # From then on, a call from the engine into Python on another thread fails at once, and that thread
    # comes back out of the engine, to leave the gate here.
    context = getattr(sys.modules.get(_CONTEXT), "_context", None)
    if closed or context is None or not context.is_jvm_active:
        return closed
    context._packages.time_series.core.utils.PythonGate.close()
    return True
