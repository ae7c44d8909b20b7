import sys

import pandas as pd
import pytest

from sample_series import irregular, pairs, series_of, ticks, values
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.data_structures.time_series.SegmentQuillon import SegmentQuillon
from velbrin.deps.kestrix.functions import expressions, reducers, segmenters


def held(segments):
    """The ticks that each segment holds, under its key."""
    assert type(segments) is SegmentQuillon
    return [(key, ticks(segment)) for key, segment in pairs(segments)]


def texts(segments):
    return " ".join("".join(values(segment)) for segment in values(segments))


def is_even(value):
    return value % 2 == 0


@pytest.mark.parametrize(
    "segment, expected",
    [
        (lambda s: s.segment(4), {0: [0, 1, 2, 6], 1: [1, 2, 6, 7]}),
        (lambda s: s.segment(6), {}),
        (lambda s: s.segment(3, 2), {0: [0, 1, 2], 2: [2, 6, 7]}),
        (lambda s: s.segment(3, 2, enforce_size=False), {0: [0, 1, 2], 2: [2, 6, 7], 7: [7]}),
        (lambda s: s.segment_by_time(2, 2), {0: [0, 1], 2: [2], 4: [], 6: [6, 7]}),
        (lambda s: s.segment_by_time(1, 5), {0: [0], 5: []}),
        (lambda s: s.segment_by(lambda v: v), {0: [0, 1, 6], 2: [2], 7: [7]}),
        (lambda s: s.segment_by_changepoint(), {0: [0, 1], 2: [2], 6: [6], 7: [7]}),
        (lambda s: s.segment_by_changepoint(lambda a, b: b < a), {0: [0, 1, 2], 6: [6, 7]}),
        (lambda s: s.segment_by_anchor(expressions.eq(expressions.id(), 2), 1, 3), {2: [1, 2]}),
        (lambda s: s.to_segments(segmenters.at_gaps(3)), {0: [0, 1, 2], 6: [6, 7]}),
        (lambda s: s.to_segments(segmenters.at_gaps(4)), {0: [0, 1, 2, 6, 7]}),
    ],
)
def test_each_segmentation_cuts_as_defined(segment, expected):
    assert held(segment(time_series([1, 1.0, 2, 1, 3], [0, 1, 2, 6, 7]))) == list(expected.items())


def test_windows_agree_with_pandas(rng):
    data = irregular(rng)
    series, column = series_of(data), pd.Series(dict(data))
    means = series.segment(5).transform(reducers.average())
    assert values(means) == pytest.approx(column.rolling(5).mean().dropna().tolist())
    assert ticks(means) == column.index[:-4].tolist()

    starts = range(data[0][0], data[-1][0] + 1, 3)
    expected = [(start, list(column.loc[start : start + 6].items())) for start in starts]
    assert [(key, pairs(segment)) for key, segment in pairs(series.segment_by_time(7, 3))] == expected


def test_segments_around_anchors_keep_the_bounds_asked_for():
    segments = time_series([1.0, 2.0, 3.0, 4.0, 5.0]).segment_by_anchor(is_even, 1, 2)
    assert held(segments) == [(1, [0, 1, 2, 3]), (3, [2, 3, 4])]
    assert [(segment.start, segment.end) for segment in values(segments)] == [(0, 3), (2, 5)]
    assert str(values(segments)[1]) == "bounds: (2,5) observations: [(2,3.0),(3,4.0),(4,5.0)]"


@pytest.mark.parametrize("share, count", [(0, 0), (0.1, 10), (0.29, 29), (0.5, 50), (1.0, 100)])
def test_a_share_of_the_anchors_is_taken_evenly(share, count):
    keys = ticks(time_series(range(100)).segment_by_anchor(lambda value: True, 0, 0, share))
    assert len(keys) == count
    assert all(abs(after - before - 1 / share) < 1 for before, after in zip(keys, keys[1:]))


def test_the_documented_marker_examples():
    series = time_series([0.0, 1.0, 2.0, 3.0, 4.0, 5.0])
    one = series.segment_by_marker(marker=is_even, start_inclusive=True, end_inclusive=False)
    assert held(one) == [(0, [0]), (1, [1, 2]), (3, [3, 4]), (5, [5])]
    two = series.segment_by_marker(lambda v: is_even(v) and v != 4, lambda v: v % 5 == 0 and v != 0)
    assert held(two) == [(2, [2, 3, 4, 5])]


@pytest.mark.parametrize(
    "flags, expected",
    [
        ((), "a| |b| || |c"),
        ((False,), "a |b | |c"),
        ((False, False), "a b c"),
        ((True, True, True), "|b| ||"),
        ((False, False, True, "ignored"), "b"),
    ],
)
def test_one_marker(flags, expected):
    assert texts(time_series(list("a|b||c")).segment_by_marker(lambda v: v == "|", *flags)) == expected


@pytest.mark.parametrize(
    "flags, expected",
    [
        ({}, "(b) ()"),
        ({"start_on_first": True}, "(a(b) ()"),
        ({"end_on_first": False}, "(b)c) ()"),
        ({"start_inclusive": False}, "b) )"),
        ({"start_inclusive": False, "end_inclusive": False}, "b"),
    ],
)
def test_two_markers(flags, expected):
    markers = {"start_marker": lambda v: v == "(", "end_marker": lambda v: v == ")"}
    assert texts(time_series(list(")(a(b)c)d()(e")).segment_by_marker(**markers, **flags)) == expected


def test_a_value_that_is_both_markers_starts_and_ends_in_turn():
    series = time_series(list("'a'b'c'"))
    assert texts(series.segment_by_marker(lambda v: v == "'", lambda v: v == "'")) == "'a' 'c'"


@pytest.mark.parametrize(
    "segment, message",
    [
        (lambda s: s.segment(0), "window must be at least 1"),
        (lambda s: s.segment(1, 0), "step must be at least 1"),
        (lambda s: s.segment_by_time(-1, 1), "window must be at least 1"),
        (lambda s: s.segment_by_time(1, 0), "step must be at least 1"),
        (lambda s: s.segment_by_anchor(is_even, -1, 0), "left delta"),
        (lambda s: s.segment_by_anchor(is_even, 0, 0, float("nan")), "between 0 and 1"),
        (lambda s: s.segment_by_marker(is_even, start_inclusive=True), "Can only specify args or kwargs"),
        (lambda s: s.segment_by_marker(start_marker=is_even), "kwargs must contain at the very least"),
    ],
)
def test_bad_parameters_are_refused_at_once(segment, message):
    with pytest.raises(Exception, match=message):
        segment(time_series([1, 2]))


@pytest.mark.parametrize(
    "segment",
    [
        lambda s: s.to_segments(segmenters.at_gaps(1)),
        lambda s: s.segment(0),
        lambda s: s.segment_by(5),
        lambda s: s.segment_by_time(1, 1),
        lambda s: s.segment_by_anchor(1, 0, 0),
        lambda s: s.segment_by_changepoint(),
        lambda s: s.segment_by_changepoint(5),
        lambda s: s.segment_by_marker(),
        lambda s: s.segment_by_marker(is_even, start_inclusive=True),
    ],
)
def test_without_the_class_of_segments_every_segmentation_fails_at_its_import(segment, monkeypatch):
    series = time_series([1, 2])
    monkeypatch.setitem(sys.modules, "velbrin.deps.kestrix.data_structures.time_series.SegmentQuillon", None)
    with pytest.raises(ImportError, match="SegmentQuillon"):
        segment(series)
