import numpy as np
import pandas as pd
import pytest

from sample_series import irregular, pairs, series_of, ticks, values
from velbrin.deps.kestrix import time_series
from velbrin.deps.kestrix.functions import interpolators, reducers

FILLS = [("prev", "ffill"), ("next", "bfill")]


def as_floats(series):
    return np.array(values(series), dtype=float)


@pytest.mark.parametrize("interpolator, method", FILLS)
def test_filling_agrees_with_pandas(interpolator, method, rng):
    source = series_of(irregular(rng, repeats=True, gaps=0.5))
    filled = source.fillna(getattr(interpolators, interpolator)())
    assert ticks(filled) == ticks(source)
    np.testing.assert_array_equal(as_floats(filled), getattr(pd.Series(as_floats(source)), method)())


@pytest.mark.parametrize("interpolator, method", FILLS)
@pytest.mark.parametrize("period", [1, 7])
def test_resampling_agrees_with_pandas(interpolator, method, period, rng):
    data = irregular(rng)
    grid = range(data[0][0], data[-1][0] + 1, period)
    resampled = series_of(data).resample(period, getattr(interpolators, interpolator)())
    assert pairs(resampled) == list(pd.Series(dict(data)).reindex(grid, method=method).items())


def test_resampling_asks_a_function_for_the_ticks_without_a_value():
    resampled = time_series([1.0, 2.0, 3.0], [0, 2, 4]).resample(1, lambda history, future, tick: 0)
    assert pairs(resampled) == [(0, 1), (1, 0), (2, 2), (3, 0), (4, 3)]


def test_resampling_keeps_the_last_value_of_a_repeated_tick():
    assert pairs(time_series([1, 2, 3], [0, 0, 2]).resample(2, interpolators.prev())) == [(0, 2), (2, 3)]


@pytest.mark.parametrize(
    "missing, expected",
    [(None, [1, 1.0, "nan", "x"]), (1, ["x", "x", "nan", None]), (np.nan, [1, 1.0, "x", None])],
)
def test_the_null_value_says_what_is_missing(missing, expected):
    filled = time_series([1, 1.0, np.nan, None]).fillna(interpolators.fill("x"), missing)
    assert [value if value == value else "nan" for value in values(filled)] == expected


def nan_as_text(values):
    return ["nan" if value != value else value for value in values]


@pytest.mark.parametrize("interpolator, method", FILLS)
@pytest.mark.parametrize("missing", [np.nan, None, -1])
def test_a_gap_with_nothing_to_fill_it_stays_as_it_was(interpolator, method, missing):
    gappy = [missing, 1.5, missing, 2, missing]
    filled = values(time_series(gappy).fillna(getattr(interpolators, interpolator)(), missing))
    marked = pd.Series([np.nan if value is missing else value for value in gappy], dtype=float)
    expected = [missing if np.isnan(value) else value for value in getattr(marked, method)()]
    assert nan_as_text(filled) == nan_as_text(expected)
    kept = filled[0 if interpolator == "prev" else -1]
    assert type(kept) is type(missing)


def test_a_kept_nan_is_a_number_to_the_reducers():
    filled = time_series([np.nan, 1.0, np.nan]).fillna(interpolators.prev(), np.nan)
    assert np.isnan(filled.reduce(reducers.sum()))
    assert filled.reduce(reducers.count()) == 3


def test_an_interpolator_sees_the_nearest_values_that_are_not_missing():
    seen = []

    def record(history, future, tick):
        seen.append((pairs(history), pairs(future), tick))
        return -1

    assert values(time_series([None, 1, 2, None, None, 5]).fillna(record)) == [-1, 1, 2, -1, -1, 5]
    assert seen == [([], [(1, 1)], 0), ([(2, 2)], [(5, 5)], 3), ([(2, 2)], [(5, 5)], 4)]


@pytest.mark.parametrize("period", [0, -1])
def test_a_period_below_one_is_refused(period):
    with pytest.raises(Exception, match="period must be at least 1"):
        time_series([1]).resample(period, interpolators.prev())
