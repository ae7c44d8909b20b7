from unittest import mock

import pytest
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

from sample_series import pairs, values
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.data_structures.transforms import BinaryTransform, UnaryTransform
from velbrin.deps.kestrix.functions import reducers, transformers


class Doubled(UnaryTransform):
    def __init__(self):
        self.requests = []

    def evaluate(self, series, start, end, inclusive_bounds):
        self.requests.append((start, end, bool(inclusive_bounds)))
        return series.map(lambda value: 2 * value).materialize(start, end, inclusive_bounds)


class Subtracted(BinaryTransform):
    def evaluate(self, left, right, start, end, inclusive_bounds):
        return left.full_join(right, lambda a, b: (a or 0) - (b or 0)).materialize(start, end)


class Delayed(UnaryTransform):
    def evaluate(self, series, start, end, inclusive_bounds):
        return series.lag(10).collect()


def test_a_python_transform_is_asked_once_for_the_range_wanted():
    transform = Doubled()
    doubled = time_series([1, 2, 3], [10, 20, 30]).transform(transform)
    assert transform.requests == []
    assert values(doubled) == [2, 4, 6]
    assert values(doubled.materialize(15, 20, True)) == [2, 4]
    assert transform.requests == [(10, 30, False), (15, 20, True)]


def test_a_binary_python_transform_covers_both_series():
    assert pairs(time_series([5, 7]).transform(time_series([1, 2], [1, 2]), Subtracted())) == [
        (0, 5),
        (1, 6),
        (2, -2),
    ]


def test_a_python_transform_may_move_ticks_and_ignore_the_range():
    delayed = time_series([1, 2, 3]).transform(Delayed())
    assert pairs(delayed) == [(10, 1), (11, 2), (12, 3)]
    assert pairs(delayed[-1:]) == [(12, 3)]


def test_differences_stay_exact_for_integers():
    differences = time_series([2**60, 2**60 + 1, 0.5, 2]).transform(transformers.difference())
    assert pairs(differences) == [(1, 1), (2, 0.5 - 2**60), (3, 1.5)]
    assert pairs(time_series([]).transform(transformers.difference())) == []


def test_segments_of_two_series_are_paired_by_position():
    left, right = time_series([1, 2, 3, 1]).segment(2), time_series([5, 6, 4, 3], range(10, 14)).segment(2)
    assert dict(pairs(left.transform(right, reducers.correlation()))) == pytest.approx({0: 1, 1: -1, 2: 1})
    with pytest.raises(Exception, match="one series has 3 and the other 1"):
        left.transform(time_series([1, 2]).segment(2), reducers.correlation()).count()


def test_wrong_arguments_are_refused():
    series = time_series([1.0])
    with pytest.raises(ValueError, match="must provide at least one argument"):
        series.transform()
    with pytest.raises(TypeError):
        series.transform(series, Subtracted(), 1)
    with pytest.raises(Exception, match="tick 0 is not a segment"):
        series.transform(reducers.sum()).count()
    with pytest.raises(TSErrorWithMessage) as caught:
        series.reduce()
    assert str(caught.value.__context__) == "must provide at least one argument"


def test_a_python_transform_is_wrapped_only_once_the_other_series_is_read():
    tsc, j_ts = mock.Mock(), mock.Mock()
    with pytest.raises(AttributeError, match="_j_ts"):
        Quillon(tsc, j_ts).transform([1, 2], Subtracted())
    assert tsc.mock_calls == j_ts.mock_calls == []
