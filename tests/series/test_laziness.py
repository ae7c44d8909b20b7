import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from fresh_process import run_python
from sample_series import Counted, pairs, values
from velbrin.deps.kestrix import observation, time_series
from velbrin.deps.kestrix.data_structures.cross_language import heap
from velbrin.deps.kestrix.functions import interpolators, reducers

COLLECTING = (
    "There was an issue collecting data, this may be caused by incorrect types given to chained operations"
)


def test_building_calls_no_function():
    function = Counted()
    series = time_series([1, None, 3])
    for name in "map map_observation map_with_index flatmap filter fillna segment_by".split():
        series = getattr(series, name)(function)
    series = series.resample(2, function).full_join(series, function, function, function).cache()
    series.segment_by_marker(function).segment_by_anchor(function, 1, 1).write()
    assert function.calls == 0


@pytest.mark.parametrize(
    "ask, calls",
    [
        (lambda series: series.materialize(2, 4), 3),
        (lambda series: series.materialize(2, 4, True), 3),
        (lambda series: series[2:5], 4),
        (lambda series: series.materialize(99_998), 2),
        (lambda series: series.lag(5).cache()[-2:], 2),
        (lambda series: series.map_with_index(lambda value, index: index)[500:502], 3),
        (lambda series: series.fillna(interpolators.prev())[500:502], 3),
        (lambda series: series.shift(2)[500:502], 5),
        (lambda series: series[500:502:2], 3),
        (lambda series: series.filter(lambda value: True)[500:502], 5),
        (lambda series: time_series([1], [7]).left_join(series)[:], 1),
        (lambda series: series.find(0.0), 1),
        (lambda series: series[1000:1100], 101),
    ],
)
def test_only_what_is_asked_for_is_computed(ask, calls):
    function = Counted()
    ask(time_series(np.arange(100_000.0)).map(function))
    assert function.calls == calls


def test_a_cached_range_is_not_computed_again():
    function = Counted()
    cached = time_series(range(10)).map(function).cache()
    assert (values(cached[2:5]), function.calls) == ([2, 3, 4, 5], 4)
    assert (values(cached[4:7]), function.calls) == ([4, 5, 6, 7], 6)
    assert (values(cached), function.calls) == (list(range(10)), 10)
    assert (len(cached.lag(1)), values(cached[-1:]), function.calls) == (10, [9], 10)
    assert (len(cached.cache().uncache()), function.calls) == (10, 20)


def test_a_cache_holds_no_more_than_its_size():
    function = Counted()
    cached = time_series(range(10)).map(function).cache(4)
    for start, calls in [(0, 2), (2, 4), (0, 4), (4, 6), (2, 6), (0, 8)]:
        assert (values(cached[start : start + 1]), function.calls) == ([start, start + 1], calls)
    with pytest.raises(Exception, match="cache size must be at least 0"):
        cached.cache(-1)


@pytest.mark.parametrize(
    "keep",
    [lambda series: series, lambda series: series.cache(0), lambda series: series.cache(25), Quillon.cache],
    ids=["uncached", "cache of 0", "cache of 25", "cache"],
)
def test_threads_share_a_series(keep):
    # Values of every kind, so that the function's adapter meets a new kind at every step in every thread.
    given = [kind for tick in range(200) for kind in ("a", None, tick, tick + 0.5, (tick, "b"), [tick])]
    series = keep(time_series(given).map(lambda value: value))

    starts = range(0, len(given) - 20, 3)

    def ask(start):
        return len(series) if start % 30 == 0 else values(series[start : start + 20])

    with ThreadPoolExecutor(8) as pool:
        found = list(pool.map(ask, starts))
    assert found == [len(given) if start % 30 == 0 else given[start : start + 21] for start in starts]


def test_a_cache_does_not_make_one_thread_wait_for_the_function_of_another():
    both_inside = threading.Barrier(2, timeout=30)
    cached = time_series([0, 1]).map(lambda value: both_inside.wait() * 0 + value).cache()
    with ThreadPoolExecutor(2) as pool:
        assert list(pool.map(lambda tick: values(cached[tick:tick]), [0, 1])) == [[0], [1]]


def test_threads_whose_functions_evaluate_series_and_wait_for_each_other_finish():
    # Every function must be inside a call at once: no thread may keep the others out across a call. The
    # series are long enough that the engine asks each function for several runs of values.
    threads, size = 8, 3000
    all_inside = threading.Barrier(threads, timeout=60)
    inner = time_series([1.0, 2.0, 3.0])

    def job(seed):
        def function(value):
            if value != size // 2:
                return value + seed
            # Another series on this thread, and one on a thread that this one waits for.
            nested = values(inner.map(lambda item: item * seed))
            helper = threading.Thread(target=lambda: nested.extend(values(inner.map(lambda item: -item))))
            helper.daemon = True
            helper.start()
            helper.join(timeout=60)
            all_inside.wait()
            return sum(nested)

        return values(time_series(np.arange(size, dtype=float)).map(function))

    with ThreadPoolExecutor(threads) as pool:
        found = list(pool.map(job, range(threads)))
    for seed, mapped in enumerate(found):
        expected = np.arange(size) + seed
        expected[size // 2] = 6 * seed - 6
        np.testing.assert_array_equal(mapped, expected)


def kind_at(tick):
    """Floats mostly, with texts, a missing value and integers beyond doubles from some tick on."""
    if 3001 <= tick <= 3010:
        return f"t{tick}"
    if tick == 4000:
        return None
    return 2**53 + tick if tick >= 5000 else float(tick)


# The operations whose Python function the engine asks for runs of values, each given a function of one
# value that it calls for each value, in tick order, and whose result it keeps or passes on.
BY_RUNS = {
    "map": "series.map(function)",
    "filter": "series.filter(lambda value: function(value) or True)",
    "map_observation": "series.map_observation(lambda o: observation(o.time_tick, function(o.value)))",
    "map_with_index": "series.map_with_index(lambda value, index: function(value))",
    "inner_join": "series.inner_join(series, lambda left, right: function(left))",
    "left_join": "series.left_join(series.lag(1), lambda left, right: function(left), interpolators.prev())",
}


def by_runs(name, series, function):
    names = {"interpolators": interpolators, "observation": observation}
    return eval(BY_RUNS[name], {**names, "series": series, "function": function})


@pytest.mark.parametrize("name", BY_RUNS)
def test_the_function_sees_each_value_once_and_in_tick_order(name):
    # Long enough for several runs of values, given out of order, with kinds that change inside a run.
    ticks = np.random.default_rng(0).permutation(6000).tolist()
    seen = []
    series = time_series([kind_at(tick) for tick in ticks], ticks)
    result = by_runs(name, series, lambda value: seen.append(value) or value)
    expected = [kind_at(tick) for tick in range(6000)]
    assert (len(result), seen) == (6000, expected)
    if name != "filter":
        assert values(result) == expected
    # Plain floats, whether their neighbours are numbers or not; an observation's value is the engine's own.
    if name != "map_observation":
        assert {type(value) for value in seen if isinstance(value, float)} == {float}


@pytest.mark.parametrize("name", BY_RUNS)
def test_the_heap_is_checked_before_each_run_of_values(name, monkeypatch):
    checks = []
    monkeypatch.setattr(heap, "check", checks.append)
    function = Counted()
    assert len(by_runs(name, time_series(np.arange(5000.0)), function)) == 5000
    # One check a call from the engine: a few runs, far fewer than values, even where slow runs shortened
    # the next ones.
    assert function.calls == 5000 and 0 < len(checks) < 500, len(checks)


@pytest.mark.parametrize("name", BY_RUNS)
@pytest.mark.parametrize("fail", [lambda: 1 // 0, object], ids=["raises", "gives what the engine can't hold"])
def test_a_failure_stops_the_function_at_its_value(name, fail):
    seen = []

    def function(value):
        seen.append(value)
        return fail() if value == 3000 else value

    with pytest.raises(TSErrorWithMessage):
        by_runs(name, time_series(np.arange(5000.0)), function).collect()
    assert seen == list(range(3001))


def test_an_answer_of_map_observation_that_is_no_observation_stops_its_function():
    seen = []

    def function(given):
        seen.append(given.value)
        return given.value if given.value == 3000 else given

    with pytest.raises(TSErrorWithMessage) as caught:
        time_series(np.arange(5000.0)).map_observation(function).collect()
    assert "must give observations" in str(caught.value.__context__)
    assert seen == list(range(3001))


@pytest.mark.parametrize("name", BY_RUNS)
def test_ctrl_c_stops_the_function_at_its_value(name):
    printed = run_python(f"""
        import os, signal
        import numpy as np
        from velbrin.deps import kestrix
        from velbrin.deps.kestrix import observation
        from velbrin.deps.kestrix.functions import interpolators

        signal.signal(signal.SIGINT, signal.default_int_handler)  # A background job inherits it ignored.
        seen = []

        def function(value):
            seen.append(value)
            if value == 3000:
                os.kill(os.getpid(), signal.SIGINT)
            return value

        series = kestrix.time_series(np.arange(5000.0))
        try:
            len({BY_RUNS[name]})
        except KeyboardInterrupt:
            print(seen == list(range(3001)), len(kestrix.time_series([1.0]).map(abs).collect()))
    """)
    assert printed == "True 1"


@pytest.mark.parametrize(
    "ask, message",
    [
        (lambda series: series.collect(), COLLECTING),
        (lambda series: series[0:1], COLLECTING),
        (lambda series: series.describe(), COLLECTING),
        (repr, COLLECTING),
        (lambda series: series.reduce(reducers.sum()), COLLECTING.replace("collecting data", "reducing")),
    ],
)
def test_a_failing_function_is_the_context_of_the_error_and_the_series_stays_usable(ask, message):
    series = time_series([1, 0, 2]).map(lambda value: 2 // value).cache()
    with pytest.raises(TSErrorWithMessage) as caught:
        ask(series)
    assert str(caught.value) == message
    assert isinstance(caught.value.__context__, ZeroDivisionError)
    assert pairs(series[2:2]) == [(2, 1)]


def test_collecting_catches_even_an_interrupt_but_counting_does_not():
    def interrupt(value):
        raise KeyboardInterrupt

    series = time_series([1]).map(interrupt)
    for ask in (series.collect, series.materialize, lambda: str(series)):
        with pytest.raises(TSErrorWithMessage, match=COLLECTING) as caught:
            ask()
        assert isinstance(caught.value.__context__, KeyboardInterrupt)
    with pytest.raises(KeyboardInterrupt):
        len(series)


class Unused:
    def write(self, observations, encode_value, options):
        raise AssertionError("a failed evaluation reached the writer")


def test_counting_and_exporting_pass_a_failure_on_unchanged():
    series = time_series([0]).map(lambda value: 1 // value)
    asks = [series.count, lambda: len(series), series.to_df, lambda: series.find(1)]
    for ask in [*asks, lambda: series.write().save(Unused())]:
        with pytest.raises(ZeroDivisionError):
            ask()


def test_a_series_does_not_iterate_and_says_what_does():
    calls = []
    series = time_series([1.0, 2.0]).map(lambda value: calls.append(value) or value)
    for ask in (iter, lambda s: [o for o in s], list):  # Python 3.9's list asks for the length first
        with pytest.raises(TypeError, match=r"not iterable: iterate over its materialize\(\)"):
            ask(series)
        assert calls == [] or ask is list
    assert [o.value for o in series.materialize()] == [1.0, 2.0]


def test_describing_passes_on_a_failure_of_the_statistics_but_not_of_the_materializing():
    with pytest.raises(Exception, match="the value at tick 1 is not a number") as caught:
        time_series([1.0, "a"]).describe()
    assert not isinstance(caught.value, TSErrorWithMessage)
    with pytest.raises(TSErrorWithMessage, match=COLLECTING):
        time_series([0]).map(lambda value: 1 // value).describe()
