"""Calls leave nothing behind."""

import ctypes
import gc
import inspect
import sys
import time
import weakref
from pathlib import Path

import numpy as np
import pytest
from velbrin.deps.kestrix.exceptions import TSError

from fresh_process import run_python
from velbrin.deps import kestrix
from velbrin.deps.kestrix.functions import reducers
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

ROUNDS = 50


class HeapUse(ctypes.Structure):
    """glibc's `struct mallinfo`."""

    _fields_ = [
        ("_arenas", ctypes.c_int * 4),
        ("mapped", ctypes.c_int),
        ("_free", ctypes.c_int * 2),
        ("allocated", ctypes.c_int),
        ("_top", ctypes.c_int * 2),
    ]


def print_growth_over_repeated_calls():
    """Prints the least that references, Python objects and C++ memory grow by in a batch of rounds."""
    mallinfo = ctypes.CDLL(None).mallinfo
    mallinfo.restype = HeapUse
    calculators = [f for f in vars(functions).values() if type(f) is type(functions.mean)]
    x, junk = np.sin(np.arange(24.0) ** 2), object()
    shared = [x, junk, *vars(functions).values(), *(f.__defaults__ for f in calculators if f.__defaults__)]

    def call_everything():
        for calculator in calculators:
            inspect.signature(calculator)
            for args, kwargs in [
                ((x,), {}),
                (([],), {}),
                ((junk,), {}),
                ((x, junk), {}),
                ((x,), {"no": junk}),
            ]:
                try:
                    calculator(*args, **kwargs)
                except (TypeError, ValueError, KeyError, ZeroDivisionError):
                    pass

    def usage_after(rounds):
        for _ in range(rounds):
            call_everything()
        sys._clear_type_cache()
        gc.collect()
        heap = mallinfo()
        return sum(map(sys.getrefcount, shared)), sys.getallocatedblocks(), heap.allocated + heap.mapped

    # A leak grows in every batch; the libraries' caches fill up in some.
    print(*np.diff([usage_after(ROUNDS) for _ in range(8)], axis=0).min(axis=0))


def test_repeated_calls_leak_nothing_even_when_they_fail():
    # In a process without a JVM, whose threads allocate all the time.
    printed = run_python(
        f"import runpy; runpy.run_path({__file__!r})['print_growth_over_repeated_calls']()",
        cwd=Path(__file__).parent.parent,
    )
    references, objects, heap_bytes = map(int, printed.split())
    assert references < ROUNDS and objects < ROUNDS and heap_bytes < ROUNDS * 32


@pytest.mark.parametrize(
    "use",
    [
        lambda series, function: series.map(function).cache().collect(),
        lambda series, function: series.full_join(series.lag(1), function, function).collect(),
        lambda series, function: series.map(function).left_join(series).collect(),
        lambda series, function: series.reduce(series, reducers.dtw(function)),
        lambda series, function: pytest.raises(TSError, series.map(lambda v: function() / 0).collect),
    ],
    ids=["map", "join", "default join", "reducer", "failure"],
)
def test_a_dropped_series_releases_its_functions(use):
    def function(*_):
        return 1.0

    series = kestrix.time_series([1.0, 2.0])
    use(series, function)
    alive = weakref.ref(function)
    del function
    for _ in range(500):
        gc.collect()
        series._tsc.packages.java.lang.System.gc()
        if alive() is None:
            break
        time.sleep(0.01)  # JPype lets go of Python objects in a thread of its own.
    assert alive() is None


def print_growth_of_calls_with_fresh_functions(operation, calls):
    """Prints the Python objects a call, and the least growth of the RSS in MB, that three blocks of `calls`
    evaluations leave, each with a function made for it."""
    values = kestrix.time_series([float(i) for i in range(1000)])
    operations = {
        "map": lambda k: values.map(lambda v: v + k),
        "filter": lambda k: values.filter(lambda v: v > k % 500),
        "map_with_index": lambda k: values.map_with_index(lambda v, i: v + i + k),
        "inner_join": lambda k: values.inner_join(values, lambda a, b: a + b + k),
    }
    make = operations[operation]
    java_gc = values._tsc.packages.java.lang.System.gc

    def settled_usage():
        for _ in range(3):
            gc.collect()
            java_gc()
            time.sleep(0.05)  # JPype lets go of Python objects in a thread of its own.
        gc.collect()
        with open("/proc/self/statm") as pages:
            return len(gc.get_objects()), int(pages.read().split()[1]) * 4096 / 2**20

    def growth():
        objects, rss = settled_usage()
        for k in range(calls):
            assert len(make(k).materialize()) > 0
        after_objects, after_rss = settled_usage()
        return (after_objects - objects) / calls, after_rss - rss

    growth()  # The heaps of Python and Java grow to what the work needs.
    blocks = [growth() for _ in range(3)]
    print(max(objects for objects, _ in blocks), min(rss for _, rss in blocks))


@pytest.mark.parametrize("operation", ["map", "filter", "map_with_index", "inner_join"])
def test_calls_with_fresh_functions_leave_nothing_behind(operation):
    # JPype before 1.8 never frees a class that JImplements made, and keeps some bytes for each call from
    # Java into Python: both add up over thousands of calls.
    printed = run_python(
        f"import runpy; runpy.run_path({__file__!r})['print_growth_of_calls_with_fresh_functions']"
        f"({operation!r}, 1500)",
        cwd=Path(__file__).parent.parent,
    )
    objects_a_call, rss_megabytes = map(float, printed.split())
    assert objects_a_call <= 0.1 and rss_megabytes <= 25, printed
