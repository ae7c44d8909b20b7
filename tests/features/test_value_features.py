"""The calculators that describe how the values are distributed, and those that transform them."""

import numpy as np
import pytest
import scipy.stats

from feature_cases import call, cases, check
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions
from velbrin.pelgrin.transformers.utils.wavelet_features import get_Haar_Wavelet

nan, inf = np.nan, np.inf
squares = np.arange(201) ** 2


@cases(
    (call("small_kurtosis", [1, 2, 3, 4]), 8.36667),
    (call("small_kurtosis", [3] * 5), nan),
    (call("pearson_skewness", [1, 2, 3, 4, 10]), 0.94868),
    (call("pearson_skewness", [101, 102, 103]), 0.0),
    (call("bowley_skewness", [1, 2, nan, 3, 10, 20]), 0.75),
    (call("bowley_skewness", [1, 2, nan, 3, 10, 20], ignore_nan=False), nan),
    (call("bowley_skewness", [101, 102, 103]), 0.0),
    (call("bowley_skewness", [nan]), nan),
    (call("g_skew", [1, 2, 3, 4, 100]), 95.0),
    (call("g_skew", squares), 3**2 + 197**2 - 2.0 * 100**2),
    (call("g_skew", range(1, 101)), 0.0),
    (call("g_skew", [5, 5]), 0.0),
    (call("high_low_mu", [1, 2, 3, 4, 10]), 3.0),
    (call("high_low_mu", [5, 5, 5]), nan),
    (call("high_low_mu", [5]), nan),
    (call("moments", [1, 2, 3, 10]), 0.0),
    (call("moments", [1, 2, 3, 10], 3), 12.72792),
    (call("moments", [1, 2, 3, 4], 2), 1.11803),
    (call("moments", [1, 2, 3, 4], 3), 0.0),
    (call("moments", [5, 5, 5]), nan),
    (call("symmetry_looking", [1, 1, 1, 10]), 1),
    (call("symmetry_looking", [1, 1, 1, 10], 0.2), 0),
    (call("symmetry_looking", [4, 4]), 0),
    (call("symmetry_looking", [1, 2, 3]), 1),
)
def test_shapes(case, expected):
    check(case, expected)


@cases(
    (call("median_abs_dev", [1, 2, 3, 4, 100]), 1.0),
    (call("median_abs_dev", [7]), 0.0),
    (call("mean_abs_dev", [1, 2, 3, 4, 100]), 31.2),
    (call("mean_abs_dev", [4]), 0.0),
    (call("burstiness", [1, 2, 3, 4]), -0.38197),
    (call("burstiness", [-1, 1]), nan),
    (call("burstiness", [5, 5, 5]), -1.0),
    (call("burstiness", [5]), -1.0),
    (call("improved_burstiness", [1, 2, 3, 4]), -0.39837),
    (call("improved_burstiness", [5]), nan),
    (call("improved_burstiness", [5, 5]), -1.0),
    (call("improved_burstiness", [5, 5, 5]), -1.0),
    (call("coefficient_variation", [1, 2, 3]), 0.408248),
    (call("coefficient_variation", [1, 2, 3], 2), 1 / 6),
    (call("coefficient_variation", [1, 2, 3], 0), 1.0),
    (call("coefficient_variation", [1, 2, 3], -1), nan),
    (call("coefficient_variation", [-1, 1]), inf),
    (call("variance_larger_than_standard_deviation", [0, 2]), 0),
    (call("variance_larger_than_standard_deviation", [0, 4]), 1),
    (call("variance_larger_than_standard_deviation", [0, 1]), 0),
    (call("variance_larger_than_standard_deviation", [0, nan, 9], ignore_nan=False), 0),
    (call("flux_percentile_ratio_mid20", squares), (120**2 - 80**2) / (190**2 - 10**2)),
    (call("flux_percentile_ratio_mid35", squares), (135**2 - 65**2) / (190**2 - 10**2)),
    (call("flux_percentile_ratio_mid50", range(8)), 3 / 7),
    (call("flux_percentile_ratio_mid65", squares), (165**2 - 35**2) / (190**2 - 10**2)),
    (call("flux_percentile_ratio_mid80", squares), (180**2 - 20**2) / (190**2 - 10**2)),
    (call("flux_percentile_ratio_mid80", [3, 3]), nan),
    (call("percent_difference_flux_percentile", range(8)), 2.0),
    (call("percent_difference_flux_percentile", [5, 5]), 0.0),
    (call("percent_difference_flux_percentile", [0, 0]), nan),
    (call("percent_amplitude", range(8)), 1.0),
    (call("percent_amplitude", [1, 2, 10]), 4.0),
    (call("percent_amplitude", [0]), nan),
    (call("percent_amplitude", [-1, -2, -10]), -4.0),
)
def test_spreads(case, expected):
    check(case, expected)


@cases(
    (call("trimmed_mean", [*range(1, 10), 100]), 5.5),
    (call("trimmed_mean", range(1, 10)), 5.0),
    (call("geometric_mean", [1, 4, 16]), 4.0),
    (call("sum_log_values", [2, 0, 4]), np.log(8)),
    (call("sum_log_values", [0, 0]), 0),
    (call("sum_log_values", [2, 0, 0.5]), 0.0),
    (call("sum_log_values", [2, -1]), nan),
    (call("sum_log_values", [2, nan], ignore_nan=False), nan),
    (call("histogram_mode", [1, 2, 2, 3, 3, 3, 10], 3), 2.5),
    (call("histogram_mode", [0, 0, 1, 1], 2), 0.5),
    (call("histogram_mode", [0, 3, 3], np.array([0, 2, 8])), 5.0),
    (call("histogram_mode", [7, 7]), 7.0),
    (call("histogram_mode", [7]), 7.0),
    (call("mle_gaussian", [1, 2, 3]), [2, 0.816497]),
    (call("mle_uniform", [1, 2, 5]), [1.0, 4.0]),
    (call("mean_outlier_test", [1, 2, 6, 100]), 4.0),
    (call("mean_outlier_test", [1, 1, 2, 6, 100], 0), 4.0),
    (call("mean_outlier_test", [1, 2]), nan),
    (call("mean_outlier_test", [3, 3, 3]), nan),
    (call("mean_outlier_test", [1, 2, 3, 4], 50), nan),
    (call("mean_outlier_test", [1, 2, 3, 4], -1), nan),
    (call("mean_outlier_test", [1, 2, nan, 4, 5], ignore_nan=False), nan),
    (call("std_outlier_test", [1, 2, 6, 100]), 2 / np.std([1, 2, 6, 100])),
    (call("std_outlier_test", [1, 2, 3, 4], 70), nan),
    (call("p_left", [1, 2, 3, 4, 10], 0.25), 3 / 10**0.5),
    (call("p_left", [1, 2, 3, 4, 10], 0), 6 / 10**0.5),
    (call("p_left", [1, 2, 3, 4, 10], 1), 0.0),
    (call("p_left", [3, 3, 3]), nan),
    (call("p_left", [1, nan, 3], ignore_nan=False), nan),
    (call("outlier_segment_count", [0] * 9 + [1], 1), 0.1),
    (call("outlier_segment_count", [0] * 9 + [1]), 0.0),
    (call("outlier_segment_count", [1, 2]), 0),
    (call("outlier_segment_count", [1, 2, 3], 0), 0.0),
    (call("outlier_segment_count", [4] * 5), 0.0),
)
def test_centres_and_outliers(case, expected):
    check(case, expected)


@cases(
    (call("proportion_values_positive", [1, -1, 2]), 1.0),
    (call("proportion_values_positive", [1, nan, 3], ignore_nan=False), 4 / 3),
    (call("proportion_values_positive", [-1, -2]), 0.0),
    (call("proportion_values_positive", [5] * 4), 5.0),
    (call("proportion_values_zero", [0, 1, -0.0, 2]), 0.5),
    (call("proportion_values_zero", [1, 2]), 0.0),
    (call("proportion_values_zero", [-0.0]), 1.0),
    (call("proportion_within_std_mean", [1, 2, 3, 4, 5]), 1.8),
    (call("proportion_within_std_mean", [5, 5]), 5.0),
    (call("proportion_within_std_mean", [1, 2, 3, 4, 5], 2), 3.0),
    (call("proportion_within_std_mean", [1, 2, 3, 4, 5], -1), 0.0),
    (call("proportion_within_std_mean", [7]), 7.0),
    (call("proportion_within_std_mean", [1, nan, 3], ignore_nan=False), 0.0),
    (call("proportion_within_std_median", [0, 1, 2, 3, 10]), 1.2),
    (call("proportion_within_std_median", [0, 1, 2, 3, 10], 3), 3.2),
    (call("proportion_within_std_median", [0, 1, 2, 3, 10], 0), 0.4),
    (call("proportion_within_std_median", [1, nan, 3], ignore_nan=False), 0.0),
    (call("median_buffer_range_percentage", range(11)), 1 / 11),
    (call("median_buffer_range_percentage", [4] * 5), 0.0),
    (call("normalised_count_above_mean", [1, 2, 3, 4, 10]), 0.2),
    (call("normalised_count_below_mean", [1, 2, 3, 4, 10]), 0.6),
    (call("normalised_count_above_mean", [1, 2, 3]), 1 / 3),
    (call("normalised_count_below_mean", [1, 2, 3]), 1 / 3),
    (call("normalised_count_above_mean", [2, 2]), 0.0),
    (call("normalised_count_below_mean", [1, nan], ignore_nan=False), 0.0),
    (call("unique_prop", [1, 1, 2, 3]), 0.75),
    (call("unique_prop", [4]), 1.0),
    (call("has_duplicate", [1, 2, 2, 3]), 1),
    (call("has_duplicate", [1, 2, 3]), 0),
    (call("has_duplicate_max", [1, 3, 3]), 1),
    (call("has_duplicate_max", [1, 1, 3]), 0),
    (call("has_duplicate_min", [1, 1, 3]), 1),
    (call("has_duplicate_min", [1, 3, 3]), 0),
    (call("has_duplicate_max", [5, 1, 5, 1]), 1),
    (call("has_duplicate_min", [5, 1, 5, 1]), 1),
    (call("has_duplicate_max", [3]), 0),
    (call("has_duplicate_max", [1, nan, 1], ignore_nan=False), 0),
    (call("has_duplicate_min", [1, nan, 1], ignore_nan=False), 0),
    (call("count_nan", [1, nan, 3]), 1),
)
def test_shares_and_counts(case, expected):
    check(case, expected)


@cases(
    (call("identity", [1, nan]), [1, nan]),
    (call("identity", []), np.array([])),
    (call("cumsum", [1, 2, 3]), [1, 3, 6]),
    (call("cumsum", [7]), [7]),
    (call("differencing", [1, 2, 4]), [1, 2]),
    (call("differencing", [5]), np.array([], dtype=np.int64)),
    (call("relative_differencing", [1, 2, 0, 1]), [0, 1, -1, 1e8]),
    (call("relative_differencing", [1, 2, 4]), [0.0, 1, 1]),
    (call("relative_differencing", [-1e-21, 5]), [0, 1e8]),
    (call("relative_differencing", [0, 0]), [0.0, 0]),
    (call("relative_differencing", [3]), [0.0]),
    (call("relative_differencing", [2, nan], ignore_nan=False), [0.0, -1]),
    (call("quantize", [0, 1, 2, 3], 4), [0, 1, 3, 3]),
    (call("quantize", [0, 1, 3, 4], 2), [0, 0, 1, 1]),
    (call("quantize", [3, 1, 2], 1), [0, 0, 0]),
    (call("quantize", [2, 2, 2]), [0, 0, 0]),
    (call("quantize", [0, nan, 1, 3], 2, ignore_nan=False), [0, 0, 1, 1]),
    (call("box_cox", [1, 4], 2), [0, 7.5]),
    (call("box_cox", [0, 4], 0.01), [-46.0517, 1.38629]),
    (call("box_cox", [1, 5, 0, -3]), [0.0, 4, -1, -1]),
    (call("box_cox", [1, 4], -0.01), [0, 1.38629]),
    (call("box_cox", [1, 4], 0.005), [0, 1.38629]),
    (call("box_cox", [1, 4], 0.0100001), [0, (4**0.0100001 - 1) / 0.0100001]),
    (call("logit", [0, 0.75, 2]), [-inf, np.log(3), nan]),
    (call("ans_combe", [0, 1, -0.375, -1]), [1.22474, 2.34521, 0, nan]),
    (call("fisher", [0, 1, -7]), [0, 9.55691, -9.55691]),
    (call("z_score", [1, 2, 3]), [-1.22474, 0, 1.22474]),
    (call("discrete_cosine", [1, 1, 1, 1]), [8.0, 0, 0, 0]),
    (call("wavelet_features", [4, 6, 10, 12]), [16, -6, -(2**0.5), -(2**0.5)]),
)
def test_transforms(case, expected):
    check(case, expected)


def test_anderson_darling_maps_the_statistic_onto_a_logistic_curve():
    x = np.array([1.0, 2, 3, 5, 6, 11])
    statistic = scipy.stats.anderson(x).statistic
    assert functions.anderson_darling(x) == pytest.approx(scipy.stats.logistic.cdf(statistic, 0.3, 0.1))


@pytest.mark.parametrize("length", [1, 2, 3, 6, 7, 16])
def test_haar_transform_is_orthonormal_at_every_length(length):
    matrix = np.array([get_Haar_Wavelet(unit) for unit in np.eye(length)])
    np.testing.assert_allclose(matrix @ matrix.T, np.eye(length), atol=1e-14)
