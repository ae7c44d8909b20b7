"""Tells a heap that has run out as MemoryError, before its failure keeps the JVM's collector busy."""

import functools

import jpype

from velbrin.deps.kestrix._gate import gate as _gate

ADVICE = "give Java more, as JAVA_TOOL_OPTIONS=-Xmx8g does when it is set before the first series is made"


@functools.cache
def _heap():
    heap = jpype.JClass("com.zandor.research.time_series.core.utils.Heap")
    heap.watch(jpype.JClass("org.jpype.ref.JPypeReferenceQueue").getInstance())
    return heap


def reserve():
    """Sets the engine's reserves aside, before any work can fill its heap."""
    _heap()


def check(what):
    """Raises MemoryError if the engine's heap has run out, naming what it could not hold."""
    with _gate:
        exhausted = _heap().exhausted()
    if exhausted:
        raise MemoryError(f"the engine's heap cannot hold {what}: {ADVICE}")


def recover():
    """Takes the heap's reserves back, and restarts what its running out stopped."""
    with _gate:
        _heap().recover()


def raise_memory_error(error, what, advice=ADVICE):
    """Raises MemoryError, caused by `error`, if that is Java's OutOfMemoryError. The heap is free again by
    then, as the work that filled it was dropped on the way out of the engine."""
    if isinstance(error, jpype.JClass("java.lang.OutOfMemoryError")):
        recover()
        raise MemoryError(f"the engine's heap cannot hold {what}: {advice}") from error
