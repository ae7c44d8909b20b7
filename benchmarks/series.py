"""The series against its targets of speed and memory, beside pandas on the same data.

The unit is one crossing: one call of a bare Python callback from a Java loop, measured in the same run.
"""

import os
import threading
from functools import partial

import jpype
import numpy as np
import pandas as pd

from timing import best_time
from velbrin.deps.kestrix import forecasters, time_series
from velbrin.deps.kestrix._gate import gate
from velbrin.deps.kestrix.functions import expressions, interpolators, reducers

HEAP = "-Xmx512m"
SIZE = 1_000_000
CALLBACKS = 100_000
READ_SIZE = 100_000  # each read observation is a Python object with an engine peer
SECONDS = 1.5  # for each figure: enough for Java to compile the loop
THREADS, THREAD_VALUES = 8, 50_000


@jpype.JImplements("java.util.function.UnaryOperator", deferred=True)
class Identity:
    @jpype.JOverride
    def apply(self, value):
        return value


@jpype.JImplements("java.util.function.UnaryOperator", deferred=True)
class Negation:
    @jpype.JOverride
    def apply(self, value):
        return -value


def time_callbacks():
    """Seconds for a crossing, and for the other callbacks. They take turns: a machine's speed drifts."""
    numbers = np.random.default_rng(0).random(CALLBACKS)
    series, boxed = time_series(numbers), jpype.JClass("java.util.ArrayList")(numbers.tolist())
    other = time_series(numbers)
    runs = {
        "crossing": partial(boxed.replaceAll, Identity()),
        "map x": series.map(lambda value: value).count,
        "map -x": series.map(lambda value: -value).count,
        "bare -x": partial(boxed.replaceAll, Negation()),
        # Beside map, the other operations whose Python function the engine calls for each value or pair.
        "filter": series.filter(lambda value: value < 0.5).count,
        "map_with_index": series.map_with_index(lambda value, index: value).count,
        "inner_join": series.inner_join(other, lambda left, right: left).count,
    }
    rounds = [[best_time(run, 0) for run in runs.values()] for _ in range(20)]
    return dict(zip(runs, np.min(rounds, axis=0) / CALLBACKS))


def engine_cases(size):
    """For each case: how many values it reads, the series' way and pandas' way."""
    rng = np.random.default_rng(0)
    numbers = rng.random(size)
    ticks, other_ticks = np.cumsum(rng.integers(1, 4, (2, size)), axis=1)
    gappy = np.where(numbers < 0.3, np.nan, numbers)
    series, other, holed = map(time_series, (numbers, numbers, gappy), (ticks, other_ticks, ticks))
    column, other_column, holed_column = map(
        pd.Series, (numbers, numbers, gappy), (ticks, other_ticks, ticks)
    )
    prev, average = interpolators.prev(), reducers.average()
    is_half = expressions.eq(expressions.id(), 0.5)
    return {
        "load an array": (size, lambda: time_series(numbers), lambda: pd.Series(numbers, copy=True)),
        "map an expression": (size, series.map(is_half).count, lambda: column == 0.5),
        "filter by an expression": (size, series.filter(is_half).count, lambda: column[column == 0.5]),
        "lag": (size, series.lag(3).count, lambda: column.set_axis(column.index + 3)),
        "shift": (size, series.shift(3).count, lambda: column.shift(3)),
        "concat": (
            2 * size,
            (series + other).count,
            lambda: pd.concat([column, other_column]).sort_index(kind="stable"),
        ),
        "fillna": (size, holed.fillna(prev, np.nan).count, holed_column.ffill),
        "resample": (
            size,
            series.resample(2, prev).count,
            lambda: column.reindex(range(ticks[0], ticks[-1] + 1, 2), method="ffill"),
        ),
        "inner_align": (
            2 * size,
            lambda: [side.count() for side in series.inner_align(other)],
            lambda: column.align(other_column, "inner"),
        ),
        "full_align": (
            2 * size,
            lambda: [side.count() for side in series.full_align(other, prev, prev)],
            lambda: [side.ffill() for side in column.align(other_column)],
        ),
        "segment(1000)": (size, series.segment(1000).count, None),
        "average windows of 10": (size, series.segment(10).transform(average).count, column.rolling(10).mean),
        "average windows of time": (
            size,
            series.segment_by_time(20, 20).transform(average).count,
            lambda: column.groupby((ticks - ticks[0]) // 20).mean(),
        ),
    }


def reading_cases(size):
    """For each case: how many observations it reads, and the read, from collections already computed."""
    numbers = np.random.default_rng(0).random(size)
    mixed = [None if i % 7 == 0 else i if i % 2 else x for i, x in enumerate(numbers)]
    kinds = {
        "numbers": time_series(numbers).collect(),
        "mixed": time_series(mixed).collect(),
        "texts": time_series([f"v{i % 100}" for i in range(size)]).collect(),
    }
    cases = {}
    for kind, collection in kinds.items():
        cases[f"iterate {kind}"] = (size, partial(list, collection))
        cases[f"index {kind}"] = (size, lambda c=collection: [c[i] for i in range(len(c))])
        cases[f"slice {kind} [::2]"] = (size // 2, lambda c=collection: c[::2])
    return cases


def report(name, reads, seconds, unit, target, growth="", beside=""):
    cost = seconds / reads / unit
    verdict = "met" if cost <= target else "MISSED"
    print(f"{name:26}{seconds * 1e3:9.1f}{beside:>11}{growth:>8}{cost:11.3f}{target:8}  {verdict}")


def time_the_engine(unit):
    quarters = engine_cases(SIZE // 4)
    for name, (reads, run, in_pandas) in engine_cases(SIZE).items():
        seconds = best_time(run, SECONDS)
        growth = seconds / best_time(quarters[name][1]) / 4
        beside = "" if in_pandas is None else f"{best_time(in_pandas) * 1e3:.1f}"
        report(name, reads, seconds, unit, 0.1, f"{growth:.2f}", beside)


def time_reading(unit):
    for name, (reads, run) in reading_cases(READ_SIZE).items():
        report(name, reads, best_time(run, SECONDS), unit, 1.0)


def report_callbacks(seconds):
    unit = seconds["crossing"]
    beside = best_time(partial(pd.Series(np.zeros(SIZE)).map, lambda value: value))
    for name in ("map x", "map -x"):
        report(name, SIZE, seconds[name] * SIZE, unit, 0.3, beside=f"{beside * 1e3:.1f}")
    bare = seconds["bare -x"] / unit
    print(f"  (scaled from {CALLBACKS:,} values; a bare callback that returns -x costs {bare:.2f})")
    mapping = seconds["map x"]
    for name in ("filter", "map_with_index", "inner_join"):
        ratio = seconds[name] / mapping
        verdict = "met" if ratio <= 2.5 else "MISSED"
        print(
            f"  {name} with a Python function: {seconds[name] / unit:.3f} crossings a value, "
            f"{ratio:.1f} times map's, target 2.5, {verdict}"
        )


def time_threads():
    """Eight jobs that each map, or filter with, a Python function over values of their own, on eight threads
    and on one.

    Python runs on one thread at a time, so eight threads can at best take as long as one: the ratio tells
    what the hand-offs between them cost.
    """
    numbers = np.random.default_rng(0).random((THREADS, THREAD_VALUES))
    for name, operate in [
        ("mapped", lambda series: series.map(lambda value: value + 1)),
        ("filtered", lambda series: series.filter(lambda value: value < 0.5)),
    ]:
        jobs = [operate(time_series(row)).materialize for row in numbers]

        def one_after_another(jobs=jobs):
            for job in jobs:
                job()

        def side_by_side(jobs=jobs):
            threads = [threading.Thread(target=job) for job in jobs]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()

        rounds = [[best_time(run, 0) for run in (one_after_another, side_by_side)] for _ in range(10)]
        alone, together = np.min(rounds, axis=0)
        ratio = together / alone
        verdict = "met" if ratio <= 1.5 else "MISSED"
        print(
            f"{THREADS} jobs of {THREAD_VALUES:,} {name} values: {alone * 1e3:.1f} ms on one thread, "
            f"{together * 1e3:.1f} ms on {THREADS}, ratio {ratio:.2f}, target 1.5, {verdict}"
        )


def count_calls():
    calls = []

    def counted(*arguments):
        calls.append(None)
        return 0.0

    million, short = time_series(np.zeros(SIZE)), time_series(np.zeros(1000))
    for name, run, target in [
        ("three ticks of a mapped million", lambda: million.map(counted).materialize(5, 7), 3),
        ("a join with 1,000 results", million.inner_join(short, counted).count, 1000),
        ("a band of 4,994 cells", lambda: short.reduce(short, reducers.sakoe_chiba_dtw(counted, 2)), 4994),
    ]:
        calls.clear()
        run()
        print(f"{name}: {len(calls):,} calls, {'met' if len(calls) == target else 'MISSED'}")


def time_the_gate():
    """What the gate that the exit closes adds: a pass, and the calls that do little against the engine's own
    call that each makes, looked up and called alike, measured in turns."""
    calls = 100_000
    series, model = time_series([1.0, 2.0, 3.0]), forecasters.auto(2)
    for tick in range(10):
        model.update_model(tick, float(tick))
    j_ts, j_fm = series._j_ts, model._j_fm

    def passing():
        for _ in range(calls):
            with gate:
                pass

    def looping():
        for _ in range(calls):
            pass

    def admitting():
        for _ in range(calls):
            gate.admit()

    def asking():
        for _ in range(calls):
            gate.others_inside()

    def counting():
        for _ in range(calls):
            series.count()

    def counting_in_the_engine():
        for _ in range(calls):
            j_ts.count(False)

    def asking_the_model():
        for _ in range(calls):
            model.last_time_updated  # noqa: B018

    def asking_the_engine_model():
        for _ in range(calls):
            j_fm.getLastTimeUpdated()

    def forecasting():
        for _ in range(calls):
            model.forecast_at(20)

    def forecasting_in_the_engine():
        for _ in range(calls):
            j_fm.forecastAt(20)

    runs = [
        passing,
        looping,
        admitting,
        asking,
        counting,
        counting_in_the_engine,
        asking_the_model,
        asking_the_engine_model,
        forecasting,
        forecasting_in_the_engine,
    ]
    rounds = [[best_time(run, 0) for run in runs] for _ in range(15)]
    seconds = dict(zip([run.__name__ for run in runs], np.min(rounds, axis=0) / calls))
    with_ns = (seconds["passing"] - seconds["looping"]) * 1e9
    pass_ns = (seconds["admitting"] - seconds["asking"]) * 1e9
    # A pass adds less to a C call than the loop's noise: the difference may then come out negative.
    pass_text = f"{pass_ns:.0f} ns" if pass_ns >= 1 else "under 1 ns"
    print(f"the gate: {pass_text} a pass from C++, {with_ns:.0f} ns a `with` block from Python")
    for name, ours, engine, target in [
        ("count()", "counting", "counting_in_the_engine", 1.3),
        ("last_time_updated", "asking_the_model", "asking_the_engine_model", 1.2),
        ("forecast_at", "forecasting", "forecasting_in_the_engine", 1.15),
    ]:
        ratio = seconds[ours] / seconds[engine]
        verdict = "met" if ratio <= target else "MISSED"
        print(
            f"{name:18} {seconds[ours] * 1e6:6.2f} us, {ratio:.2f} times the engine's own call, "
            f"target {target}, {verdict}"
        )


def main():
    os.environ["JAVA_TOOL_OPTIONS"] = HEAP
    time_series([])  # starts Java
    callbacks = time_callbacks()
    unit = callbacks["crossing"]
    heap = jpype.JClass("java.lang.Runtime").getRuntime().maxMemory()
    print(f"{SIZE:,} values, a heap of {heap >> 20} MB, one crossing = {unit * 1e6:.2f} us")
    print("growth: the cost of a value, over its cost in a quarter of the size; 1 is linear\n")
    print(f"{'':26}{'ms':>9}{'pandas ms':>11}{'growth':>8}{'crossings':>11}{'target':>8}")
    report_callbacks(callbacks)
    time_the_engine(unit)
    print(f"\nreading {READ_SIZE:,} computed observations into Python")
    time_reading(unit)
    print()
    count_calls()
    time_threads()
    time_the_gate()


if __name__ == "__main__":
    main()
