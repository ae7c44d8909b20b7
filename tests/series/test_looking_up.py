"""Slicing, finding and describing."""

import datetime as dt

import numpy as np
import pytest
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_series import Counted, pairs, ticks
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.data_structures.NumStats import NumStats
from velbrin.deps.kestrix.data_structures.Stats import Stats
from velbrin.deps.kestrix.functions import expressions


@pytest.mark.parametrize(
    "given, item, expected",
    [
        (range(3), np.s_[:], [0, 1, 2]),
        (range(3), np.s_[1:], [1, 2]),
        (range(3), np.s_[-1:], [2]),
        (range(3), np.s_[:-1], [0, 1]),
        (range(3), np.s_[1:-1], [1]),
        (range(3), np.s_[0:2], [0, 1, 2]),
        (range(3), np.s_[2:1], []),
        (range(100, 110), np.s_[-3:], [107, 108, 109]),
        (range(100, 110), np.s_[0:5], []),
    ],
)
def test_slices_count_ticks_and_include_their_stop(given, item, expected):
    assert ticks(time_series(given, given)[item]) == expected


def test_a_step_resamples():
    assert pairs(time_series([1, 2, 3, 4], [0, 4, 10, 12])[::5]) == [(0, 1), (5, None), (10, 3)]


@pytest.mark.parametrize(
    "item, message",
    [
        (5, "Quillon range indexing requires either a (datetime, datetime) or a slice"),
        ((dt.datetime(2020, 1, 1), 2), "If slicing with tuple, you must use datetime"),
    ],
)
def test_other_indices_are_refused(item, message):
    with pytest.raises(TSErrorWithMessage) as caught:
        time_series([1])[item]
    assert str(caught.value) == message


@pytest.mark.parametrize(
    "wanted, first, last",
    [
        (lambda: 3.0, (1, 3), (3, 3)),
        (lambda: "a", (2, "a"), (2, "a")),
        (lambda: lambda value: value != 1, (1, 3), (3, 3)),
        (lambda: expressions.eq(1, expressions.id()), (0, 1), (4, 1)),
    ],
)
def test_find_gives_the_first_or_the_last_match(wanted, first, last):
    series = time_series([1, 3, "a", 3, 1])
    assert pairs([series.find(wanted()), series.find(wanted(), find_first=False)]) == [first, last]


def test_find_stops_at_its_match():
    series = time_series(list(range(1000)), [0] + [5] * 998 + [9])
    test = Counted(lambda value: value % 500 == 20)
    assert (series.find(test).value, test.calls) == (20, 21)
    assert series.find(test, False).value == 520
    assert series.find(-1) is None


def test_numbers_are_described_by_their_statistics():
    numbers = [4, 1.0, 1, 7.5]
    stats = time_series(numbers, [3, 5, 8, 9]).describe()
    assert type(stats) is NumStats
    assert (stats.count, stats.first_tick, stats.last_tick, stats.unique) == (4, 3, 9, 3)
    expected = (1, 7.5, np.mean(numbers), np.std(numbers, ddof=1), np.median(numbers))
    assert (stats.min, stats.max, stats.mean, stats.std, stats.median) == pytest.approx(expected)


@pytest.mark.parametrize(
    "given, text",
    [
        (["a", None, "a"], "Stats(count=3, first_tick=0, last_tick=2, unique=2)"),
        ([True, False], "Stats(count=2, first_tick=0, last_tick=1, unique=2)"),
        ([], "Stats(count=0, first_tick=None, last_tick=None, unique=0)"),
    ],
)
def test_other_values_are_only_counted(given, text):
    stats = time_series(given).describe()
    assert (type(stats), repr(stats)) == (Stats, text)
