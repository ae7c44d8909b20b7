from unittest import mock

import pandas as pd
import pytest
from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon

from sample_series import Counted, irregular, pairs, series_of, values
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.functions import interpolators

# For each strategy: its interpolators, and the rows of pandas' outer merge that it keeps.
STRATEGIES = {
    "inner": ([], ["both"]),
    "full": (["prev", "next"], ["left_only", "both", "right_only"]),
    "left": (["next"], ["left_only", "both"]),
    "right": (["prev"], ["both", "right_only"]),
    "left_outer": (["next"], ["left_only"]),
    "right_outer": (["prev"], ["right_only"]),
}


def assert_join_and_align(strategy, left, right, expected):
    fills = [getattr(interpolators, name)() for name in STRATEGIES[strategy][0]]
    assert pairs(getattr(left, f"{strategy}_join")(right, None, *fills)) == expected
    aligned = getattr(left, f"{strategy}_align")(right, *fills)
    assert [pairs(side) for side in aligned] == [[(t, both[i]) for t, both in expected] for i in (0, 1)]


@pytest.mark.parametrize(
    "strategy, expected",
    [
        ("inner", {3: [3, 2], 4: [4, 3]}),
        ("full", {1: [1, 1], 2: [1, 1], 3: [3, 2], 4: [4, 3], 5: [4, 4]}),
        ("left", {1: [1, 1], 3: [3, 2], 4: [4, 3]}),
        ("right", {2: [1, 1], 3: [3, 2], 4: [4, 3], 5: [4, 4]}),
        ("left_outer", {1: [1, 1]}),
        ("right_outer", {2: [1, 1], 5: [4, 4]}),
    ],
)
def test_the_documented_examples(strategy, expected):
    left, right = time_series([1, 3, 4], [1, 3, 4]), time_series([1, 2, 3, 4], [2, 3, 4, 5])
    assert_join_and_align(strategy, left, right, list(expected.items()))


@pytest.mark.parametrize("strategy", STRATEGIES)
def test_joins_and_aligns_agree_with_pandas(strategy, rng):
    sides = [irregular(rng, span=40, repeats=True) for _ in range(2)]
    left, right = (pd.DataFrame(side, columns=["tick", "value"]).reset_index() for side in sides)
    merged = left.merge(right, on="tick", how="outer", indicator=True)
    merged = merged.sort_values(["tick", "index_x", "index_y"], ignore_index=True)
    merged["value_x"] = merged["value_x"].ffill()
    merged["value_y"] = merged["value_y"].bfill()
    kept = merged[merged["_merge"].isin(STRATEGIES[strategy][1])]
    expected = [
        (row.tick, [None if pd.isna(value) else value for value in (row.value_x, row.value_y)])
        for row in kept.itertuples()
    ]
    assert_join_and_align(strategy, *map(series_of, sides), expected)


def test_a_missing_text_is_none():
    left, right = time_series(["a", "b"]), time_series(["x"])
    assert values(left.left_join(right)) == [["a", "x"], ["b", None]]
    assert values(left.left_join(right, lambda a, b: (a, b), None)) == [("a", "x"), ("b", None)]
    assert [values(side) for side in time_series([]).full_align(left)] == [[None, None], ["a", "b"]]


def test_functions_are_called_once_for_each_result_that_needs_them():
    left, right = time_series(range(0, 20, 2), range(0, 20, 2)), time_series(range(7), range(0, 20, 3))
    join, interpolate = Counted(lambda a, b: a), Counted(lambda history, future, tick: 0)
    assert values(left.left_outer_join(right, join, interpolate)[3:]) == [4, 8, 10, 14, 16]
    assert (join.calls, interpolate.calls) == (5, 5)
    left.left_align(right, interpolate)[0].collect()
    assert interpolate.calls == 5


@pytest.mark.parametrize(
    "method, adapters",
    [
        ("inner_join", 0),
        ("full_join", 2),
        ("right_outer_join", 1),
        ("inner_align", 0),
        ("full_align", 2),
        ("left_align", 1),
    ],
)
def test_a_right_series_that_is_no_series_fails_once_the_interpolators_are_wrapped(method, adapters):
    tsc, j_ts = mock.Mock(), mock.Mock()
    with pytest.raises(AttributeError, match="_j_ts"):
        getattr(Quillon(tsc, j_ts), method)([1, 2])
    made = [name.rpartition(".")[2] for name, _, _ in tsc.mock_calls]
    assert made == ["Interpolator"] * adapters
    assert j_ts.mock_calls == []
