"""Statistics, quantiles, changes, locations, strikes, reoccurrences and Fourier coefficients."""

import numpy as np
import pytest

from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan, inf = np.nan, np.inf
KEEP_NAN = {"ignore_nan": False}

STATISTICS = "mean sum_values minimum maximum median std variance count skew kurtosis"
QUANTILES = "quantile quantile_25 quantile_75 quantile_range"
TRENDS = "trend_slop corr_coefficient"
CHANGES = (
    "rate_of_change sum_of_change absoluate_sum_of_changes abs_energy mean_abs_change mean_change "
    "mean_second_derivative_central delta_diff past_value"
)
LOCATIONS = (
    "count_above_mean count_below_mean first_location_of_maximum last_location_of_maximum "
    "first_location_of_minimum last_location_of_minimum"
)
STRIKES = "longest_strike_below_mean longest_strike_above_mean"
REOCCURRENCES = (
    "percentage_of_reoccurring_datapoints_to_all_datapoints percentage_of_reoccurring_values_to_all_values "
    "sum_of_reoccurring_values sum_of_reoccurring_data_points ratio_unique_value_number_to_time_series_length"
)
FOURIER = "fft_coefficient_real fft_coefficient_abs"

# The calculators, their series and options, and what each gives: an int where the result must be integral.
WORKED = [
    (STATISTICS, [2, 4, 4, 4, 5, 5, 7, 9], {}, [5.0, 40, 2, 9, 4.5, 2.0, 4.0, 8, 0.65625, -0.21875]),
    (STATISTICS, [1.0, nan, 3.0], {}, [2.0, 4.0, 1.0, 3.0, 2.0, 1.0, 1.0, 2, 0.0, -2.0]),
    (STATISTICS, [1.0, nan, 3.0], KEEP_NAN, [nan] * 7 + [3, nan, nan]),
    (STATISTICS, [nan], {}, [nan, 0.0] + [nan] * 5 + [0, nan, nan]),
    (QUANTILES, [4, nan, 2, 1, 3], {}, [2.5, 1.75, 3.25, 1.5]),
    (QUANTILES, [4, nan, 2], KEEP_NAN, [nan] * 4),
    ("quantile", [1, 2, 3], {"q": [0, 0.25]}, [[1.0, 1.5]]),
    (TRENDS, [1.0, nan, 3.0], {}, [2.0, 1.0]),
    (TRENDS, [4, 2, 3], {}, [-0.5, -0.5]),
    (TRENDS, [nan, 5.0], {}, [nan, nan]),
    (CHANGES, [1, 2, 4, 7], {}, [1.5, 6, 6, 70, 2.0, 2.0, 0.5, 6, 1]),
    (CHANGES, [3, 1, 2], {}, [-1 / 3, -1, 3, 14, 1.5, -0.5, 1.5, -1, 3]),
    (CHANGES, [5.0], {}, [nan, nan, nan, 25.0, nan, nan, nan, 0.0, 5.0]),
    (CHANGES, [2.0, 6.0], {}, [2.0, 4.0, 4.0, 40.0, 4.0, 4.0, nan, 4.0, 2.0]),
    (CHANGES, [1.0, nan, 3.0], KEEP_NAN, [2 / 3] + [nan] * 6 + [2.0, 1.0]),
    (LOCATIONS, [1, 3, 3, 2], {}, [2, 2, 0.25, 0.75, 0.0, 0.25]),
    (LOCATIONS, [5, 5, 5], {}, [0, 0, 0.0, 1.0, 0.0, 1.0]),
    (LOCATIONS, [0.1, 0.1, 0.1], {}, [0, 3, 0.0, 1.0, 0.0, 1.0]),
    (LOCATIONS, [1, nan, 3], KEEP_NAN, [0, 0, 1 / 3, 2 / 3, 1 / 3, 2 / 3]),
    ("ratio_beyond_r_sigma", [0] * 9 + [10, nan], {}, [0.1]),
    ("ratio_beyond_r_sigma large_standard_deviation", [0, 2], {"r": 1.0}, [0.0, 0]),
    ("ratio_beyond_r_sigma large_standard_deviation", [0, 2], {"r": 0.5}, [1.0, 0]),
    ("large_standard_deviation", [0, 1], {"r": 0.25}, [1]),
    (STRIKES, [5, 1, 1, 5, 1], {}, [2, 1]),
    (STRIKES, [1, 2, 3], {}, [2, 2]),
    (STRIKES, [7.0], {}, [0, 0]),
    (STRIKES, [0.1, 0.1, 0.1], {}, [3, 0]),
    (STRIKES, [1.0, nan, 2.0], KEEP_NAN, [0, 0]),
    (REOCCURRENCES, [1.0, 1.0, 2.0, 3.0, 3.0, 3.0], {}, [2 / 3, 5 / 6, 4.0, 11.0, 0.5]),
    (REOCCURRENCES, [5, 7, 9], {}, [0.0, 0.0, 0, 0, 1.0]),
    (REOCCURRENCES, [1.0, 1.0, nan], {}, [1.0, 1.0, 1.0, 2.0, 0.5]),
    (REOCCURRENCES, [1.0, 1.0, nan], KEEP_NAN, [0.5, 2 / 3, nan, nan, 2 / 3]),
    (REOCCURRENCES, [1.0, 1.0, inf], {}, [0.5, 2 / 3, nan, nan, 2 / 3]),
    (FOURIER, [1, 2, 3, 4], {}, [[10.0, -2.0, -2.0], [10.0, 8**0.5, 2.0]]),
    ("amplitude", [0] * 19 + [100], {}, [50.0]),
    ("amplitude", [0] * 20 + [100], {}, [25.0]),
    ("rate_of_cumulative_sum", [1, 2, 3], {}, [0.4082482904638631]),
    ("mean_variance", [2, 4, 4, 4, 5, 5, 7, 9], {}, [0.4]),
    ("mean_variance", [-1, 1], {}, [inf]),
    ("rate_of_cumulative_sum amplitude autocor_length", [4.0], {}, [nan, 0.0, 1]),
    ("autocor_length", range(1, 11), {}, [3]),
    ("autocor_length", range(1, 11), {"lags": 2}, [1]),
    ("autocor_length", range(1000), {}, [1]),
]


@pytest.mark.parametrize(("names", "x", "options", "expected"), WORKED)
def test_worked_values(names, x, options, expected):
    assert len(names.split()) == len(expected)
    for name, value in zip(names.split(), expected):
        result = getattr(functions, name)(x, **options)
        np.testing.assert_allclose(result, value, rtol=1e-13, atol=1e-15, err_msg=name)
        assert np.asarray(result).dtype.kind == np.asarray(value).dtype.kind, name


@pytest.mark.parametrize("x", [[], [nan, nan]])
def test_an_empty_series_gives_a_plain_nan_or_zero(x):
    others = "ratio_beyond_r_sigma amplitude rate_of_cumulative_sum mean_variance"
    for name in " ".join([QUANTILES, TRENDS, CHANGES, LOCATIONS, FOURIER, others]).split():
        result = getattr(functions, name)(x)
        assert type(result) is float and np.isnan(result), name
    for name in f"{STRIKES} {REOCCURRENCES} large_standard_deviation autocor_length".split():
        result = getattr(functions, name)(x)
        assert type(result) is int and result == 0, name


def test_rounding_follows_the_order_of_the_definition():
    assert functions.last_location_of_maximum([9, 1, 1, 1, 1]) == 1.0 - 4 / 5 != 0.2
    assert functions.sum_of_reoccurring_data_points([0.1] * 10) == 1.0


@pytest.mark.parametrize("x", [[3_037_000_499], [3_037_000_500], [2**31] * 2, [-(2**63), 1]])
def test_integer_energy_is_exact_while_it_fits_and_never_wraps(x):
    exact = sum(value * value for value in x)
    energy = functions.abs_energy(x)
    if exact < 2**63:
        assert type(energy) is np.int64 and int(energy) == exact
    else:
        assert type(energy) is np.float64 and energy == pytest.approx(exact)


@pytest.mark.parametrize("name", TRENDS.split())
def test_a_failed_fit_is_nan_but_an_interrupt_passes(name, monkeypatch):
    def interrupted(*_):
        raise KeyboardInterrupt

    for fit in (lambda *_: 1 / 0, lambda *_: (1, 2, 3, 4)):
        monkeypatch.setattr(functions, "linregress", fit)
        assert np.isnan(getattr(functions, name)([1, 2, 3]))
    monkeypatch.setattr(functions, "linregress", interrupted)
    with pytest.raises(KeyboardInterrupt):
        getattr(functions, name)([1, 2, 3])
