"""Statistics, quantiles, changes, locations, strikes, reoccurrences and Fourier coefficients."""

import types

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
REOCCURRING_SUMS = "sum_of_reoccurring_values sum_of_reoccurring_data_points"
FOURIER = "fft_coefficient_real fft_coefficient_abs"

# The calculators, their series and options, and what each gives: an int where the result must be integral.
WORKED = [
    (STATISTICS, [2, 4, 4, 4, 5, 5, 7, 9], {}, [5.0, 40, 2, 9, 4.5, 2.0, 4.0, 8, 0.65625, -0.21875]),
    (STATISTICS, [1.0, nan, 3.0], {}, [2.0, 4.0, 1.0, 3.0, 2.0, 1.0, 1.0, 2, 0.0, -2.0]),
    (STATISTICS, [1.0, nan, 3.0], KEEP_NAN, [nan] * 7 + [3, nan, nan]),
    (STATISTICS, [nan], {}, [nan, 0.0] + [nan] * 5 + [0, nan, nan]),
    ("mean sum_values minimum maximum median std variance count", [5.5], {}, [5.5] * 5 + [0.0, 0.0, 1]),
    ("mean median sum_values minimum maximum", [1, 2], {}, [1.5, 1.5, 3, 1, 2]),
    (QUANTILES, [4, nan, 2, 1, 3], {}, [2.5, 1.75, 3.25, 1.5]),
    (QUANTILES, [4, nan, 2], KEEP_NAN, [nan] * 4),
    ("quantile", [1, 2, 3], {"q": [0, 0.25]}, [[1.0, 1.5]]),
    (QUANTILES, [7.0], {}, [7.0, 7.0, 7.0, 0.0]),
    ("quantile", [7.0], {"q": 0.9}, [7.0]),
    (TRENDS, [1.0, nan, 3.0], {}, [2.0, 1.0]),
    (TRENDS, [4, 2, 3], {}, [-0.5, -0.5]),
    (TRENDS, [nan, 5.0], {}, [nan, nan]),
    (TRENDS, [4.0, 2.0], {}, [-2.0, -1.0]),
    ("trend_slop", [0, 2, 4, 6], {}, [2.0]),
    (TRENDS, [1.0, nan, 3.0], KEEP_NAN, [nan, nan]),
    (CHANGES, [1, 2, 4, 7], {}, [1.5, 6, 6, 70, 2.0, 2.0, 0.5, 6, 1]),
    (CHANGES, [3, 1, 2], {}, [-1 / 3, -1, 3, 14, 1.5, -0.5, 1.5, -1, 3]),
    (CHANGES, [5.0], {}, [nan, nan, nan, 25.0, nan, nan, nan, 0.0, 5.0]),
    (CHANGES, [2.0, 6.0], {}, [2.0, 4.0, 4.0, 40.0, 4.0, 4.0, nan, 4.0, 2.0]),
    (CHANGES, [1.0, nan, 3.0], {}, [1.0, 2.0, 2.0, 10.0, 2.0, 2.0, nan, 2.0, 1.0]),
    (CHANGES, [1.0, nan, 3.0], KEEP_NAN, [2 / 3] + [nan] * 6 + [2.0, 1.0]),
    (LOCATIONS, [1, 3, 3, 2], {}, [2, 2, 0.25, 0.75, 0.0, 0.25]),
    (LOCATIONS, [5, 5, 5], {}, [0, 0, 0.0, 1.0, 0.0, 1.0]),
    (LOCATIONS, [0.1, 0.1, 0.1], {}, [0, 3, 0.0, 1.0, 0.0, 1.0]),
    (LOCATIONS, [1, nan, 3], KEEP_NAN, [0, 0, 1 / 3, 2 / 3, 1 / 3, 2 / 3]),
    (LOCATIONS, [1, nan, 3], {}, [1, 1, 0.5, 1.0, 0.0, 0.5]),
    (LOCATIONS, [4.0], {}, [0, 0, 0.0, 1.0, 0.0, 1.0]),
    ("ratio_beyond_r_sigma", [0] * 9 + [10, nan], {}, [0.1]),
    ("ratio_beyond_r_sigma large_standard_deviation", [0] * 9 + [10, nan], KEEP_NAN, [0.0, 0]),
    ("ratio_beyond_r_sigma large_standard_deviation", [3, 3, 3], {"r": 0.0}, [0.0, 0]),
    ("ratio_beyond_r_sigma large_standard_deviation", [0, 2], {"r": 1.0}, [0.0, 0]),
    ("ratio_beyond_r_sigma large_standard_deviation", [0, 2], {"r": 0.5}, [1.0, 0]),
    ("large_standard_deviation", [0, 1], {"r": 0.25}, [1]),
    ("large_standard_deviation", [0, 1], {"r": 0.5}, [0]),
    (STRIKES, [1, 2, 3, 4], {}, [2, 2]),
    (STRIKES, [3, 3, 3], {}, [3, 3]),
    (STRIKES, [nan], KEEP_NAN, [0, 0]),
    (STRIKES, [1.0, nan, 2.0], {}, [1, 1]),
    (STRIKES, [5, 1, 1, 5, 1], {}, [2, 1]),
    (STRIKES, [1, 2, 3], {}, [2, 2]),
    (STRIKES, [7.0], {}, [0, 0]),
    (STRIKES, [0.1, 0.1, 0.1], {}, [3, 0]),
    (STRIKES, [1.0, nan, 2.0], KEEP_NAN, [0, 0]),
    (REOCCURRENCES, [1.0, 1.0, 2.0, 3.0, 3.0, 3.0], {}, [2 / 3, 5 / 6, 4.0, 11.0, 0.5]),
    (REOCCURRENCES, [5, 7, 9], {}, [0.0, 0.0, 0, 0, 1.0]),
    (REOCCURRENCES, [2.5] * 4, {}, [1.0, 1.0, 2.5, 10.0, 0.25]),
    (REOCCURRENCES, [4.0], {}, [0.0, 0.0, 0.0, 0.0, 1.0]),
    (
        f"percentage_of_reoccurring_values_to_all_values {REOCCURRING_SUMS}",
        [nan, nan],
        KEEP_NAN,
        [0.0, nan, nan],
    ),
    ("sum_of_reoccurring_values", [0.1] * 10, {}, [0.1]),
    (REOCCURRENCES, [1.0, 1.0, nan], {}, [1.0, 1.0, 1.0, 2.0, 0.5]),
    (REOCCURRENCES, [1.0, 1.0, nan], KEEP_NAN, [0.5, 2 / 3, nan, nan, 2 / 3]),
    (REOCCURRENCES, [1.0, 1.0, inf], {}, [0.5, 2 / 3, nan, nan, 2 / 3]),
    (FOURIER, [1, 2, 3, 4], {}, [[10.0, -2.0, -2.0], [10.0, 8**0.5, 2.0]]),
    # Beyond the first, the coefficients of 1, 2, ..., n have the magnitudes n / (2 sin(pi k / n)).
    (
        FOURIER,
        [1, 2, 3, 4, 5],
        {},
        [[15.0, -2.5, -2.5], [15.0, *5 / (2 * np.sin(np.pi * np.array([1, 2]) / 5))]],
    ),
    (FOURIER, [-3.0], {}, [[-3.0], [3.0]]),
    ("amplitude", [3, 1, 2], {}, [1.0]),
    ("amplitude", [0] * 19 + [100], {}, [50.0]),
    ("amplitude", [0] * 20 + [100], {}, [25.0]),
    ("rate_of_cumulative_sum", [1, 2, 3], {}, [0.4082482904638631]),
    ("mean_variance", [2, 4, 4, 4, 5, 5, 7, 9], {}, [0.4]),
    ("mean_variance", [-1, 1], {}, [inf]),
    ("mean_variance", [0, 0], {}, [nan]),
    ("rate_of_cumulative_sum amplitude autocor_length", [4.0], {}, [nan, 0.0, 1]),
    ("autocor_length", range(1, 11), {}, [3]),
    ("autocor_length", range(1, 11), {"lags": 2}, [1]),
    ("autocor_length", range(1, 11), {"lags": 3}, [3]),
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
    assert functions.last_location_of_minimum([1, 2, 3]) == 1.0 - 2 / 3 != 1 / 3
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


@pytest.mark.parametrize(
    ("name", "x", "kind"),
    [
        ("count", [1.0, 2.0], int),
        ("count_above_mean", [1, 3, 3, 2], int),
        ("count_below_mean", [0.5, 2.0], int),
        ("large_standard_deviation", [1, 3], int),
        ("autocor_length", range(10), int),
        ("ratio_unique_value_number_to_time_series_length", [1, 1], float),
        ("first_location_of_maximum", [1, 3], np.float64),
        ("last_location_of_minimum", [1, 3], np.float64),
        ("ratio_beyond_r_sigma", [1, 3], np.float64),
        ("percentage_of_reoccurring_datapoints_to_all_datapoints", [1, 1], np.float64),
        ("longest_strike_below_mean", [1, 3], np.int64),
        ("longest_strike_above_mean", [5], np.int64),
        ("sum_values", [1, 2], np.int64),
        ("past_value", [4, 5], np.int64),
        ("abs_energy", [1.5], np.float64),
    ],
)
def test_results_are_python_or_numpy_numbers_as_documented(name, x, kind):
    assert type(getattr(functions, name)(x)) is kind


@pytest.mark.parametrize(
    ("length", "lags", "asked"),
    [(7, None, 3), (100, None, 50), (250, None, 100), (1, None, 0), (20, 500, 500)],
)
def test_autocor_length_asks_for_half_the_length_in_lags_up_to_a_hundred(length, lags, asked, monkeypatch):
    calls = []

    def acf(x, **keywords):
        calls.append((len(x), keywords))
        return [1.0, 0.5, 0.2]

    monkeypatch.setattr(functions, "stattools", types.SimpleNamespace(acf=acf))
    assert functions.autocor_length(np.arange(length), lags) == 2
    assert calls == [(length, {"nlags": asked})]


@pytest.mark.parametrize(
    ("correlations", "length"),
    [([0.1, 0.0], 0), ([1.0, nan, 0.3, 0.1], 2), ([nan, nan], 1), ([1.0, np.exp(-1)], 1), ([], 1)],
)
def test_autocor_length_is_the_first_lag_below_one_over_e(correlations, length, monkeypatch):
    monkeypatch.setattr(
        functions, "stattools", types.SimpleNamespace(acf=lambda *_, **__: iter(correlations))
    )
    result = functions.autocor_length([1.0, 2.0, 4.0])
    assert type(result) is int and result == length


@pytest.mark.parametrize(
    "name",
    [
        "mean",
        "sum_values",
        "quantile_range",
        "abs_energy",
        "longest_strike_above_mean",
        "trend_slop",
        "ratio_unique_value_number_to_time_series_length",
        "autocor_length",
    ],
)
@pytest.mark.parametrize(
    ("given", "error", "message"),
    [
        (3.0, ValueError, "expected a one-dimensional series"),
        (np.ones((3, 2)), ValueError, "expected a one-dimensional series"),
        ("123", TypeError, "expected a series of real numbers"),
        ([1.0, 2j], TypeError, "expected a series of real numbers"),
        (np.array([1.0, 2.0], dtype=complex), TypeError, "expected a series of real numbers"),
    ],
)
def test_a_table_a_scalar_text_or_complex_numbers_are_refused(name, given, error, message):
    with pytest.raises(error, match=message):
        getattr(functions, name)(given)


X = "x (numpy array, required): array of numbers."
IGNORE_NAN = "ignore_nan (boolean, optional): if True, then NaN are ignored."
AGGREGATES = "ignore_nan (boolean, optional): if True, then NaN are ignored and aggregates\nare calculated."
R = "r (float, required): float. Default 2.0."

# For each calculator: its summary, the entries of its parameters, and the word for its result.
HELP = {
    "mean": ("Computes mean of an array.", [X, AGGREGATES], "float."),
    "sum_values": ("Computes sum of an array.", [X, AGGREGATES], "float."),
    "minimum": ("Computes min element of an array.", [X, AGGREGATES], "float."),
    "maximum": ("Computes maximum element of an array.", [X, AGGREGATES], "float."),
    "median": ("Computes median of an array.", [X, AGGREGATES], "float."),
    "std": ("Computes std of an array.", [X, AGGREGATES], "float."),
    "variance": ("Computes variance of an array.", [X, AGGREGATES], "float."),
    "count": ("Computes length of an array, count on number of elements.", [X, IGNORE_NAN], "integer."),
    "skew": ("Computes skewness of distribution in an array.", [X, IGNORE_NAN], "float."),
    "kurtosis": ("Computes kurtosis of distribution in an array.", [X, IGNORE_NAN], "float."),
    "quantile": (
        "Computes quartile of distribution in an array.",
        [X, "q (float, required): quantile value for the distribution. Default 0.5", IGNORE_NAN],
        "float.",
    ),
    "quantile_25": ("Computes first quartile of distribution in an array.", [X, IGNORE_NAN], "float."),
    "quantile_75": ("Computes third quartile of distribution in an array.", [X, IGNORE_NAN], "float."),
    "quantile_range": ("Computes quantile range of array.", [X, IGNORE_NAN], "float."),
    "rate_of_change": ("Computes rate of change.", [X, IGNORE_NAN], "float."),
    "sum_of_change": ("Computes sum of change.", [X, IGNORE_NAN], "number."),
    "absoluate_sum_of_changes": ("Computes absolute sum of changes.", [X, IGNORE_NAN], "number."),
    "trend_slop": ("Computes trend slope.", [X, IGNORE_NAN], "float."),
    "abs_energy": ("Computes absolute energy.", [X, IGNORE_NAN], "number."),
    "mean_abs_change": ("Computes mean absolute change.", [X, IGNORE_NAN], "number."),
    "mean_change": ("Computes mean change.", [X, IGNORE_NAN], "number."),
    "mean_second_derivative_central": ("Computes mean second derivate central.", [X, IGNORE_NAN], "number."),
    "count_above_mean": ("Computes count above mean.", [X, IGNORE_NAN], "integer."),
    "count_below_mean": ("Computes count below mean.", [X, IGNORE_NAN], "integer."),
    "last_location_of_maximum": ("Computes last location of maximum.", [X, IGNORE_NAN], "float."),
    "last_location_of_minimum": ("Computes last location of minimum.", [X, IGNORE_NAN], "float."),
    "first_location_of_maximum": ("Computes first location of maximum.", [X, IGNORE_NAN], "float."),
    "first_location_of_minimum": ("    Computes first location of minimum.", [X, IGNORE_NAN], "float."),
    "ratio_beyond_r_sigma": (
        "Computes ratio of values that are more than r*std(x)     (so r sigma) away from the mean of x.",
        [X, R, IGNORE_NAN],
        "float.",
    ),
    "large_standard_deviation": (
        "Computes if std deviation is larger than r times diff of max and min.",
        [X, R, IGNORE_NAN],
        "integer.",
    ),
    "longest_strike_below_mean": ("Computes longest strike below mean.", [X, IGNORE_NAN], "float."),
    "longest_strike_above_mean": ("Computes longest strike above mean.", [X, IGNORE_NAN], "float."),
    "percentage_of_reoccurring_datapoints_to_all_datapoints": (
        "Computes the percentage of unique values, that are present more than once.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "percentage_of_reoccurring_values_to_all_values": (
        "Computes percentage of recurring values.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "sum_of_reoccurring_values": (
        "Computes the sum of all values, that are present more than once.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "sum_of_reoccurring_data_points": (
        "Computes the sum of all values, that are present more than once.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "ratio_unique_value_number_to_time_series_length": (
        "Computes a factor which is 1 if all values occur only once,\nand below one if this is not the case.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "corr_coefficient": ("Computes coefficient.", [X, IGNORE_NAN], "float."),
    "delta_diff": ("Computes the difference.", [X, IGNORE_NAN], "number."),
    "past_value": ("Computes the head, i.e., oldest value in the window", [X, IGNORE_NAN], "number."),
    "fft_coefficient_real": (
        "Computes the real part of resulting fft coefficient.",
        [X, IGNORE_NAN],
        "ndarray.",
    ),
    "fft_coefficient_abs": (
        "Computes the absolute value of resulting fft coefficient.",
        [X, IGNORE_NAN],
        "ndarray.",
    ),
    "amplitude": (
        "Computes half the difference between the maximum and the minimum magnitude.",
        [X, IGNORE_NAN],
        "float.",
    ),
    "rate_of_cumulative_sum": ("Computes range of cumulative sum.", [X, IGNORE_NAN], "number."),
    "mean_variance": ("Computes variability index.", [X, IGNORE_NAN], "float."),
    "autocor_length": (
        "Computes auto correlation length.",
        [X, "lags (integer): integer.", IGNORE_NAN],
        "float.",
    ),
}


def test_the_first_calculators_come_in_order_with_their_help_texts():
    def indented(depth, lines):
        return "".join(" " * depth + line + "\n" for line in "\n".join(lines).split("\n"))

    calculators = [name for name, value in vars(functions).items() if type(value) is type(functions.mean)]
    assert calculators[: len(HELP)] == list(HELP)
    for name, (summary, parameters, result) in HELP.items():
        expected = f"\n{indented(4, [summary])}    Parameters:\n{indented(8, parameters)}    Return:\n"
        assert getattr(functions, name).__doc__ == f"{expected}{indented(8, [result])}    ", name
