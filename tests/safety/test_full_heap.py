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


# Observations that the program makes one at a time, each with an engine peer, until the heap is full: no bulk
# conversion asks the heap between them. Four million of them would need about 160 MB of it.
KEEPING_OBSERVATIONS = """
    kept = []
    try:
        for tick in range(4_000_000):
            kept.append(kestrix.observation(tick, float(tick)))
    except MemoryError as error:
        print("MemoryError", "JAVA_TOOL_OPTIONS=-Xmx8g" in str(error))
    del kept
"""

READING_OBSERVATIONS = """
    from velbrin.deps.kestrix.data_structures.io.Lomrey import Lomrey

    class Reader(Lomrey):
        def read(self, start, end, inclusive):
            return [kestrix.observation(tick, float(tick)) for tick in range(start, end + 1)]

        def close(self):
            pass

        def start(self):
            return 0

        def end(self):
            return 3_999_999

    try:
        kestrix.time_series(Reader()).materialize()
    except TSErrorWithMessage as error:
        print(type(error.__context__).__name__, "JAVA_TOOL_OPTIONS=-Xmx8g" in str(error.__context__))
"""


@pytest.mark.parametrize("fill", [KEEPING_OBSERVATIONS, READING_OBSERVATIONS], ids=["kept", "read"])
def test_observations_that_fill_the_heap_are_a_memory_error_after_which_the_engine_goes_on(fill):
    assert run_case(fill) == ["MemoryError True", "6.0", "10"]


def test_a_batch_too_large_for_the_heap_is_a_memory_error_that_leaves_the_model_as_it_was():
    # Three million points take 40 MB as texts and 48 MB once read, more than a heap of 128 MB has room for.
    printed = run_case(
        """
        from velbrin.deps.kestrix import forecasters

        model = forecasters.auto(5)
        model.update_model(list(range(10)), [float(tick % 4) for tick in range(10)])
        learnt = model.forecast_at(20), model.average_interval, model.last_time_updated
        try:
            model.update_model(list(range(10, 3_000_010)), [float(tick) for tick in range(3_000_000)])
        except MemoryError as error:
            print(type(error.__cause__).__name__, "smaller batches" in str(error))
        print((model.forecast_at(20), model.average_interval, model.last_time_updated) == learnt)
        """
    )
    assert printed == ["java.lang.OutOfMemoryError True", "True", "6.0", "10"]


def test_steps_too_many_for_the_heap_are_a_memory_error_on_every_path():
    # A million million steps of one tick: the engine refuses them before it tries to hold them.
    printed = run_case(
        """
        from velbrin.deps.kestrix.functions import interpolators

        vast = kestrix.time_series([1.0, 2.0], ticks=[0, 10**12])
        for series in (vast.resample(1, interpolators.prev()), vast.segment_by_time(1, 1)):
            for evaluate in (series.to_df, series.count, series.materialize, series.print):
                try:
                    evaluate()
                except MemoryError as error:
                    print(evaluate.__name__, "too many" in str(error.__cause__))
                except TSErrorWithMessage as error:
                    error = error.__context__
                    print(evaluate.__name__, type(error).__name__, "too many" in str(error.__cause__))
        """
    )
    assert printed == [
        *["to_df True", "count True", "materialize MemoryError True", "print MemoryError True"] * 2,
        "6.0",
        "10",
    ]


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
