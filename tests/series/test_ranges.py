"""A range that is asked for equals that range cut from the whole, whatever the operations."""

import datetime as dt
import functools
import random

import pytest

from sample_series import HIGHEST, LOWEST, ListReader, irregular, pairs, series_of, ticks, values
from velbrin.deps.kestrix import observation, time_series
from velbrin.deps.kestrix.data_structures.transforms import UnaryTransform
from velbrin.deps.kestrix.functions import reducers, segmenters
from velbrin.deps.kestrix.functions.interpolators import fill, prev
from velbrin.deps.kestrix.functions.interpolators import next as following

SECOND = dt.timedelta(seconds=1)


class Copy(UnaryTransform):
    def evaluate(self, series, start, end, inclusive_bounds):
        return series.materialize(start, end)


def mix(*items):
    """A number that depends on every item and on its place."""
    return sum((place + 1) * (-1 if item is None else item) for place, item in enumerate(items)) % 1


def between_neighbours(history, future, tick):
    return mix(*(o.value for o in history), *(o.value for o in future), tick / 97)


def counts(segments):
    return segments.transform(reducers.count())


def is_small(value):
    return value is None or value < 0.4


OPERATIONS = {
    "map": lambda a, b: a.map(mix),
    "map_with_index": lambda a, b: a.map_with_index(lambda value, index: mix(value, index / 101)),
    "map_observation": lambda a, b: a.map_observation(lambda o: observation(70 - o.time_tick, o.value)),
    "flatmap": lambda a, b: a.flatmap(lambda value: [value] * int(3 * mix(value))),
    "filter": lambda a, b: a.filter(is_small),
    "lag": lambda a, b: a.lag(-4),
    "shift on": lambda a, b: a.shift(3, 0.5),
    "shift back": lambda a, b: a.shift(-2),
    "concat": lambda a, b: a + b,
    "cache": lambda a, b: a.cache(),
    "small cache": lambda a, b: a.cache(6),
    "fillna": lambda a, b: a.fillna(between_neighbours),
    "resample": lambda a, b: a.resample(3, between_neighbours),
    "coarser": lambda a, b: a.with_trs(3.5 * SECOND, dt.datetime(1970, 1, 1, 0, 0, 9)),
    "finer": lambda a, b: a.with_trs(0.7 * SECOND),
    "transform": lambda a, b: a.transform(Copy()),
    "inner_join": lambda a, b: a.inner_join(b, mix),
    "full_join": lambda a, b: a.full_join(b, mix, prev(), between_neighbours),
    "left_join": lambda a, b: a.left_join(b, mix, between_neighbours),
    "right_join": lambda a, b: a.right_join(b, mix, following()),
    "left_outer_join": lambda a, b: a.left_outer_join(b, mix, prev()),
    "right_outer_join": lambda a, b: a.right_outer_join(b, mix, between_neighbours),
    "inner_align": lambda a, b: a.inner_align(b)[1],
    "full_align": lambda a, b: a.full_align(b, prev(), between_neighbours)[1],
    "left_align": lambda a, b: a.left_align(b, between_neighbours)[1],
    "right_outer_align": lambda a, b: a.right_outer_align(b, between_neighbours)[0],
    "segment": lambda a, b: counts(a.segment(4, 3, False)),
    "segment_by": lambda a, b: counts(a.segment_by(is_small)),
    "segment_by_time": lambda a, b: counts(a.segment_by_time(7, 3)),
    "segment_by_changepoint": lambda a, b: counts(a.segment_by_changepoint()),
    "segment_by_anchor": lambda a, b: counts(a.segment_by_anchor(is_small, 2, 5, 0.5)),
    "segment_by_marker": lambda a, b: counts(a.segment_by_marker(is_small)),
    "to_segments": lambda a, b: counts(a.to_segments(segmenters.at_gaps(2))),
}


def cut(whole, start, end, inclusive):
    inside = [pair for pair in whole if start <= pair[0] <= end]
    if not inclusive:
        return inside
    present = {tick for tick, _ in whole}
    before = [] if start in present else [pair for pair in whole if pair[0] < start][-1:]
    after = [] if end in present else [pair for pair in whole if pair[0] > end][:1]
    return before + inside + after


def assert_ranges_agree(make, rng):
    whole = pairs(make())
    series = make()
    for _ in range(12):
        start = int(rng.integers(-15, 95))
        end = start + int(rng.integers(0, 20))
        for inclusive in (False, True):
            assert pairs(series.materialize(start, end, inclusive)) == cut(whole, start, end, inclusive)
    last = whole[-1][0] if whole else 0
    assert pairs(series[-3:]) == cut(whole, last - 2, last, False)
    assert pairs(series[:]) == pairs(series.collect(True)) == whole


def sources(rng):
    stored = series_of(irregular(rng, repeats=True, gaps=0.3), granularity=SECOND)
    read = time_series(ListReader(irregular(rng, repeats=True, gaps=0.3)), granularity=SECOND)
    return (stored, read) if rng.random() < 0.5 else (read, stored)


@pytest.mark.parametrize("name", OPERATIONS)
def test_each_operation_gives_a_range_as_it_gives_the_whole(name, rng):
    assert_ranges_agree(functools.partial(OPERATIONS[name], *sources(rng)), rng)


def test_chains_give_a_range_as_they_give_the_whole(rng):
    choose = random.Random(int(rng.integers(1000)))
    for _ in range(25):
        a, b = sources(rng)
        steps = choose.choices(list(OPERATIONS), k=4)
        assert_ranges_agree(functools.partial(chained, steps, a, b), rng)


def chained(steps, a, b):
    return functools.reduce(lambda series, name: OPERATIONS[name](series, b), steps, a)


@pytest.mark.parametrize("name", OPERATIONS)
def test_empty_series_work_everywhere(name):
    series = OPERATIONS[name](time_series([], granularity=SECOND), time_series(ListReader([])))
    views = [series, series[:], series[-2:], series[::2], series.materialize(0, 5, True)]
    assert [pairs(view) for view in views] == [[]] * len(views)
    assert (str(series), bool(series), series.find(1), series.describe().count) == ("", False, None, 0)


@pytest.mark.parametrize(
    "bounds, expected",
    [
        ((2, 4), [2, 4, 4]),
        ((2, 4, True), [2, 4, 4]),
        ((3, 3), []),
        ((3, 3, True), [2, 4]),
        ((9, 12, True), [8]),
        ((4, 2, True), []),
        ((4,), [4, 4, 8]),
        ((None, 3), [0, 2]),
    ],
)
def test_a_range_holds_both_ends_and_inclusive_adds_the_nearest(bounds, expected):
    assert ticks(time_series([1, 2, 3, 4, 5], [0, 2, 4, 4, 8]).materialize(*bounds)) == expected


def test_ticks_at_the_ends_of_the_axis_do_not_wrap():
    ends = time_series([1, None, 3], [LOWEST, 0, HIGHEST])
    assert values(ends.filter(lambda value: value == 1).materialize(HIGHEST, HIGHEST, True)) == [1]
    assert values(ends.fillna(following())[0:0]) == [3]
    assert values(ends.shift(LOWEST, 7)) == values(ends.shift(HIGHEST, 7)) == [7, 7, 7]
    assert pairs(ends.lag(-1).materialize(HIGHEST - 1, HIGHEST)) == [(HIGHEST - 1, 3)]
    assert ticks(ends.resample(2**62, fill(0))) == [LOWEST, -(2**62), 0, 2**62]
    assert ticks(ends.resample(2**62, fill(0)).materialize(HIGHEST, HIGHEST, True)) == [2**62]
    assert pairs(counts(ends.segment_by_time(HIGHEST, HIGHEST))) == [(LOWEST, 1), (-1, 1), (HIGHEST - 1, 1)]
    assert values(counts(ends.segment_by_anchor(lambda value: True, HIGHEST, HIGHEST))) == [1, 2, 2]
    assert values(counts(ends.segment(HIGHEST, HIGHEST, False))) == [3]
    for amount in (-1, 1):
        with pytest.raises(Exception, match="beyond 64 bits"):
            ends.lag(amount).count()


def test_a_tiny_period_over_a_vast_range_is_an_error_but_a_part_of_it_is_not():
    vast = time_series([1.0, 2.0], [0, 10**15])
    for series in (vast.resample(1, prev()), vast.segment_by_time(1, 1)):
        with pytest.raises(MemoryError) as refused:
            series.count()
        assert "too many to hold" in str(refused.value.__cause__)
    assert pairs(vast.resample(1, prev())[-2:]) == [(10**15 - 1, 1.0), (10**15, 2.0)]


def test_a_long_chain_neither_overflows_the_stack_nor_explodes():
    other = time_series(range(0, 40))
    series = time_series(range(20), range(0, 40, 2))
    for _ in range(60):
        series = series.map(lambda value: value + 1).filter(lambda value: True).lag(1).fillna(prev())
        series = series.lag(-1).resample(2, prev()).left_join(other, lambda left, right: left, prev())
    assert values(series) == list(range(60, 80))
    assert values(series.materialize(3, 5, True)) == [61, 62, 63]
    assert values(series[-1:]) == [79]
