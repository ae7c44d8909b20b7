"""Values that nearly fill the engine's heap. Each case runs in an interpreter of its own, with a small heap:
a process whose heap filled up is the one that these tests protect."""

import os
import textwrap

import pytest

from fresh_process import run_python

SMALL_HEAP = {**os.environ, "JAVA_TOOL_OPTIONS": "-Xmx128m"}

# A full heap once kept JPype converting one value, or the text of an error, for minutes. These cases take
# seconds; the limit only tells such a hang from a failure.
HANG = 150

# Prints whether the engine still computes, and how many of ten large functions given to it since were freed.
ENGINE_GOES_ON = """
    import gc, time, weakref
    import jpype

    print(kestrix.time_series([1.0, 2.0]).map(lambda v: 2 * v).reduce(reducers.sum()))
    functions = []
    for _ in range(10):
        blob = bytearray(10_000_000)
        function = lambda v, blob=blob: v + len(blob)
        functions.append(weakref.ref(function))
        kestrix.time_series([1.0]).map(function).materialize()
        del blob, function
    for _ in range(40):
        gc.collect()
        jpype.JClass("java.lang.System").gc()
        if not any(alive() for alive in functions):
            break
        time.sleep(0.25)
    print(sum(alive() is None for alive in functions))
"""


IMPORTS = """
    import numpy as np
    from velbrin.deps import kestrix
    from velbrin.deps.kestrix.exceptions import TSErrorWithMessage
    from velbrin.deps.kestrix.functions import reducers
"""


def run_case(code):
    program = "".join(textwrap.dedent(part) for part in (IMPORTS, code, ENGINE_GOES_ON))
    return run_python(program, timeout=HANG, env=SMALL_HEAP).splitlines()


@pytest.mark.parametrize(
    "make",
    [
        "kestrix.time_series([[0.5] * 10_000_000])",
        "kestrix.time_series([f't{i}' for i in range(5_000_000)])",
        "kestrix.time_series([0.5] * 10_000_000 + ['a'])",
    ],
    ids=["a nested list", "many texts", "numbers with a text"],
)
def test_a_series_too_large_for_the_heap_is_a_memory_error_after_which_the_engine_goes_on(make):
    printed = run_case(
        f"""
        try:
            {make}
        except MemoryError as error:
            text = str(error)
            print(text.startswith("the engine's heap cannot hold"), "JAVA_TOOL_OPTIONS=-Xmx8g" in text)
        """
    )
    assert printed == ["True True", "6.0", "10"]


@pytest.mark.parametrize(
    "evaluate",
    [
        "kestrix.time_series([1.0]).map(lambda v: [v] * 10_000_000).materialize()",
        "kestrix.time_series(list(range(2000))).map(lambda v: 'x' * 1_000_000).materialize()",
        # Six million bins take 48 MB, for which a heap of 128 MB has room; their counts and shares need 96 MB
        # more, which it cannot hold. The 80 MB of ten million bins were now and then too many to make the
        # reducer.
        "kestrix.time_series([0.5]).reduce(reducers.histogram(0.0, 1.0, 6_000_000, True))",
        "kestrix.time_series([0.5]).reduce(reducers.cdf(0.0, 1.0, 6_000_000))",
    ]
    # A Python function over values that fill the heap, which hung in one run of four.
    + ["kestrix.time_series(np.zeros(2_000_000)).map(lambda v: v + 1).reduce(reducers.median())"] * 8,
    ids=["a list that a function gives", "texts that a function gives", "histogram shares", "cdf shares"]
    + [f"a reduction, run {run}" for run in range(8)],
)
def test_an_evaluation_that_fills_the_heap_fails_with_a_memory_error_after_which_the_engine_goes_on(evaluate):
    printed = run_case(
        f"""
        try:
            {evaluate}
        except TSErrorWithMessage as error:
            print(type(error.__context__).__name__, "JAVA_TOOL_OPTIONS=-Xmx8g" in str(error.__context__))
        """
    )
    assert printed == ["MemoryError True", "6.0", "10"]


@pytest.mark.parametrize("reducer", ["histogram(0.0, 1.0, 10**9)", "cdf(0.0, 1.0, 10**9)"])
def test_bins_too_many_for_the_heap_are_a_memory_error_as_the_reducer_is_made(reducer):
    # Also beyond the default heap of most machines: a billion bins need 8 GB for their edges alone.
    printed = run_case(
        f"""
        try:
            reducers.{reducer}
        except MemoryError as error:
            print(type(error.__cause__).__name__, "ask for less" in str(error))
        """
    )
    assert printed == ["java.lang.OutOfMemoryError True", "6.0", "10"]


def test_python_objects_are_freed_again_once_the_heap_has_recovered_from_running_out():
    # The thread through which JPype frees what the engine let go of dies where an allocation fails in it,
    # as one may while the heap is full. Here it is stopped as that would stop it. Java now and then
    # loses a stop (in a few runs of a hundred the thread went on waiting), so it is sent until it ends.
    printed = run_case(
        """
        kestrix.time_series([1.0]).materialize()
        import jpype
        for thread in jpype.JClass("java.lang.Thread").getAllStackTraces().keySet():
            if thread.getName() == "Python Reference Queue":
                while thread.isAlive():
                    thread.stop()
                    thread.join(100)
        try:
            kestrix.time_series([0.5]).reduce(reducers.histogram(0.0, 1.0, 6_000_000, True))
        except TSErrorWithMessage as error:
            print(type(error.__context__).__name__)
        """
    )
    assert printed == ["MemoryError", "6.0", "10"]
