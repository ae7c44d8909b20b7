"""The calculators that depend on the order of the values: segments, lags, models, spectra and entropies."""

import numpy as np
import pytest
import scipy.linalg
import scipy.signal
import scipy.stats
from statsmodels.tsa import stattools

from feature_cases import call, cases, check
from velbrin.pelgrin.transformers.feature_engineering.quillon import functions

nan = np.nan
noise = np.random.default_rng(3).normal(size=100)
walk = noise.cumsum()


@cases(
    (call("pair_slope_trend", range(1, 9)), 0.5),
    (call("pair_slope_trend", [4] * 8), -0.5),
    (call("pair_slope_trend", [1, 2, 3], 10), 0.2),
    (call("pair_slope_trend", range(1, 6)), 0.0),
    (call("median_crossing_points", [2, 2, 3]), 1),
    (call("median_crossing_points", [1, 3, 1, 3]), 3),
    (call("median_crossing_points", [5, 5, 5]), 0),
    (call("mean_crossing_points", [1, nan, 3], ignore_nan=False), 0),
    (call("mean_crossing_points", [1, 3, 1, 3]), 3),
    (call("flat_spots", [1, 1, 9, 9, 9]), 3),
    (call("flat_spots", [5, 5, 5]), 3),
    (call("flat_spots", range(10)), 1),
    (call("flat_spots", [4]), 1),
    (call("flat_spots", [1, np.inf]), nan),
    (call("lumpiness", [1, 3, 0, 4, 99]), 18.0),
    (call("lumpiness", [1, 3, 0, 4, nan], ignore_nan=False), 18.0),
    (call("lumpiness", [1, nan, 0, 4], ignore_nan=False), nan),
    (call("lumpiness", [1, 2, 3]), 0),
    (call("lumpiness", [1, 2, 3], 0), 0),
    (call("lumpiness", [1, 2, 3], 1), nan),
    (call("stability", [1, 3, 4, 8, 99], 2), 8.0),
    (call("stability", [1, 2, 4]), 7 / 3),
    (call("stability", [1]), 0),
    (call("piecewise_aggregate_mean", range(1, 11)), [2.0, 5.0, 8.0]),
    (call("piecewise_aggregate_mean", [1, 2, 6, 4, 5]), [3, 4.5, nan]),
    (call("piecewise_aggregate_mean", [1, 2]), 1.5),
    (call("piecewise_aggregate_median", [1, 2, 6, 4, 5]), [2, 4.5, nan]),
    (call("energy_ratio_by_chunks", [1, 2, 3, 4, 5], 2, 0), 14 / 55),
    (call("energy_ratio_by_chunks", [1, 2, 3, 4, 5], 2, -1), 41 / 55),
    (call("energy_ratio_by_chunks", [1, 2, 3, 4, 5], 2, 2), nan),
    (call("energy_ratio_by_chunks", [1, 2, 3, 4], 2, 1), 25 / 30),
    (call("energy_ratio_by_chunks", [1, 2, 3, 4], 0, -1), nan),
    (call("energy_ratio_by_chunks", [0, 0, 0]), nan),
    (call("energy_ratio_by_chunks", [1, 2]), 0.8),
    (call("energy_ratio_by_chunks", [1, 2], 10, -1), 0.0),
    (call("index_mass_quantile", [-3, 1]), 0.5),
    (call("index_mass_quantile", [1, 2, 0], 1), 2 / 3),
    (call("index_mass_quantile", [1, 1, 1, 1]), 0.5),
    (call("index_mass_quantile", [0, 0, 5]), 1.0),
    (call("index_mass_quantile", [0, 0, 0]), nan),
    (call("index_mass_quantile", [1, 2, 3, 4], 0), 0.25),
    (call("index_mass_quantile", [1, 2, 3, 4], 1.5), 0.25),
    (call("index_mass_quantile", [1, nan, 3, 4], ignore_nan=False), 0.25),
    (call("cid_ce", [1, 2, 4]), 5**0.5),
    (call("cid_ce", [1, 2, 3], True), 3**0.5),
    (call("cid_ce", [2, 2], True), 0.0),
    (call("cid_ce", [3]), 0.0),
    (call("petrosian_fd", [1, 2, 1, 2, 1]), 1.10159),
    (call("petrosian_fd", [0, 1, 0, 1, 0, 1]), 1.11328),
    (call("petrosian_fd", [1, 2, 3, 4]), 1.0),
    (call("petrosian_fd", [1, 5, 1]), 1.0),
    (call("petrosian_fd", [1]), nan),
    (call("katz_fd", [0, 2, 1, 3]), 1.86907),
    (call("katz_fd", [0, 1, 3, 6]), 1.0),
    (call("katz_fd", [0, 1]), nan),
    (call("katz_fd", [2, 2, 2]), nan),
)
def test_steps_and_segments(case, expected):
    check(case, expected)


@pytest.mark.parametrize("x", [[1, 3, 1, 2], [1, 3, 5, 4]])
def test_mode_of_the_absolute_changes(x):
    assert functions.mode_abs_change(x) == 2


def correlation(x, lag):
    centred = x - x.mean()
    return np.mean(centred[: len(x) - lag] * centred[lag:]) / x.var()


def partial_correlation(x, lag):
    correlations = [correlation(x, k) for k in range(lag + 1)]
    return scipy.linalg.solve_toeplitz(correlations[:-1], correlations[1:])[-1]


@cases(
    (call("auto_correlation", walk), correlation(walk, 50)),
    (call("auto_correlation", walk, 3), correlation(walk, 3)),
    (call("auto_correlation", walk, 100), nan),
    (call("auto_correlation", walk * 1e-6, 1), nan),
    (call("auto_correlation", walk, 0), 1.0),
    (call("auto_correlation", walk, 100), nan),
    (call("auto_correlation", walk, 101), nan),
    (call("auto_correlation", [2, 2, 2], 1), nan),
    (call("auto_correlation", [2]), nan),
    (call("auto_covariance", [1, 2, 3]), [2 / 3, 0, -1 / 3]),
    (call("agg_auto_correlation_mean", walk), np.mean([correlation(walk, k) for k in range(1, 51)])),
    (call("agg_auto_correlation_median", walk, 3), np.median([correlation(walk, k) for k in (1, 2, 3)])),
    (call("agg_auto_correlation_std", walk, 3), np.std([correlation(walk, k) for k in (1, 2, 3)])),
    (call("agg_auto_correlation_var", walk, 3), np.var([correlation(walk, k) for k in (1, 2, 3)])),
    (call("agg_auto_correlation_mean", [5]), nan),
    (call("agg_auto_correlation_mean", [5], 1), 0.0),
    (call("agg_auto_correlation_mean", [5, 5, 5]), nan),
    (call("agg_auto_correlation_median", [5, 5, 5]), nan),
    (call("agg_auto_correlation_std", [5, 5, 5]), nan),
    (call("agg_auto_correlation_var", [5, 5, 5]), nan),
    (call("agg_auto_correlation_std", [1, 3]), 0.0),
    (call("agg_auto_correlation_var", [5]), nan),
    (call("agg_auto_correlation_var", [5], 1), 0.0),
    (call("agg_auto_correlation_var", [1, 2, 4], 0), nan),
    (call("agg_auto_correlation_var", [1, 2, 4]), 0.0),
    (call("partial_auto_correlation", noise, 20), partial_correlation(noise, 20)),
    (call("partial_auto_correlation", noise, 21), nan),
    (call("partial_auto_correlation", noise, 0), 1.0),
    (call("partial_auto_correlation", noise[:33]), partial_correlation(noise[:33], 15)),
    (call("partial_auto_correlation", noise[:34]), nan),
    (call("partial_auto_correlation", [1, 2]), 1.0),
    (call("partial_auto_correlation", [1, 2, 4]), 1.0),
    (call("partial_auto_correlation", [1, 2, 4], 1), nan),
    (call("partial_auto_correlation", noise[:10], 5), nan),
    (call("partial_auto_correlation", [5], 0), nan),
    (call("c3", [1, 2, 3, 4], 1), 15.0),
    (call("c3", [1, 2, 3, 4], -1), (1 * 4 * 3 + 2 * 1 * 4 + 3 * 2 * 1 + 4 * 3 * 2) / 4),
    (call("c3", [1, 2, 3, 4]), 0),
    (call("c3", [2, 7, 3, 1, 5]), 5 * 3 * 2.0),
    (call("c3", [2]), 8.0),
    (call("time_reversal_asymmetry_statistic", [1, 2, 3, 4]), 0),
    (call("time_reversal_asymmetry_statistic", [2]), 0.0),
    (call("time_reversal_asymmetry_statistic", [1, 2, 3, 4], 1), 26.0),
    (call("time_reversal_asymmetry_statistic", [2, 0, 3, 0, 5]), 63.0),
    (call("_roll", [1, 2, 3], -1), [2, 3, 1]),
    (call("_roll", np.array([1, 2, 3]), 1), [3, 1, 2]),
    (call("_roll", np.array([1, 2, 3]), 0), [1, 2, 3]),
    (call("_roll", np.array([1, 2, 3]), 3), [1, 2, 3]),
)
def test_lags(case, expected):
    check(case, expected)


def test_autocorrelations_go_by_fft_beyond_the_threshold(monkeypatch):
    asked = []
    monkeypatch.setattr(functions, "acf", lambda x, fft, **_: asked.append(fft) or np.ones(3))
    monkeypatch.setattr(functions, "THRESHOLD_TO_USE_FFT", 99)
    functions.agg_auto_correlation_var(walk[:99])
    functions.agg_auto_correlation_var(walk)
    assert asked == [False, True]


# Each step halves the distance to 4: the drift is 2 - level / 2.
settling = 4 + 64 / 2 ** np.arange(13)


@cases(
    (call("augmented_dickey_fuller_teststat", walk), stattools.adfuller(walk)[0]),
    (call("augmented_dickey_fuller_p_value", walk), stattools.adfuller(walk)[1]),
    (call("augmented_dickey_fuller_used_lag", walk), stattools.adfuller(walk)[2]),
    (call("augmented_dickey_fuller_teststat", [1, 2, 4]), nan),
    (call("augmented_dickey_fuller_p_value", np.r_[nan, walk], ignore_nan=False), nan),
    (call("_estimate_friedrich_coefficients", settling, 2, 4), [0, -0.5, 2]),
    (call("_estimate_friedrich_coefficients", np.ones(9), 2, 4), [nan, nan, nan]),
    (call("friedrich_coefficients", settling), -0.5),
    (call("friedrich_coefficients", settling, 1, 30), 2.0),
    (call("friedrich_coefficients", settling, coeff=3), nan),
    (call("friedrich_coefficients", settling, m=0, coeff=-1), nan),
    (call("friedrich_coefficients", settling, m=0, coeff=0), AssertionError),
    (call("friedrich_coefficients", np.ones(9), coeff=0), nan),
    (call("max_langevin_fixed_point", settling, 3, 1), 4.0),
    (call("max_langevin_fixed_point", np.ones(9)), nan),
)
def test_fitted_models(case, expected):
    check(case, expected)


def test_drift_needs_a_positive_order():
    with pytest.raises(AssertionError, match="^Order of polynomial need to be positive integer, found 0$"):
        functions.max_langevin_fixed_point(walk, m=0)


@pytest.mark.parametrize("length", [15, 120_000], ids=["short", "fourth powers of the bins exceed 64 bits"])
def test_spectral_moments_are_those_of_the_bin_index(length):
    x = np.random.default_rng(5).normal(size=length) + 1
    weights = np.abs(np.fft.rfft(x))
    bins = np.arange(len(weights), dtype=float)
    centroid = np.average(bins, weights=weights)
    m2, m3, m4 = (np.average((bins - centroid) ** order, weights=weights) for order in (2, 3, 4))
    assert functions.fft_aggregated_centroid(x) == pytest.approx(centroid)
    assert functions.fft_aggregated_variance(x) == pytest.approx(m2)
    assert functions.fft_aggregated_skew(x) == pytest.approx(m3 / m2**1.5)
    assert functions.fft_aggregated_kurtosis(x) == pytest.approx(m4 / m2**2)


def bits(weights):
    return scipy.stats.entropy(weights, base=2)


digits = np.array([3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3])
windows = np.array([walk[:-6], walk[2:-4], walk[4:-2], walk[6:]])


@cases(
    (call("fft_aggregated_skew", [0, 1, 0, -1]), nan),
    (call("fft_aggregated_kurtosis", [0, 1, 0, -1]), nan),
    (call("fft_aggregated_centroid", [0, 1, 0, -1]), 1.0),
    (call("fft_aggregated_variance", [0, 1, 0, -1]), 0.0),
    # The spectrum 1, 2, 1 has the variance 0.5, the least that has a shape.
    (call("fft_aggregated_skew", [1.5, 0, -0.5, 0]), 0.0),
    (call("fft_aggregated_kurtosis", [1.5, 0, -0.5, 0]), 2.0),
    (call("fft_aggregated_centroid", [3]), 0.0),
    (call("fft_aggregated_variance", [3]), 0.0),
    (call("fft_aggregated_skew", [3]), nan),
    (call("fft_aggregated_centroid", [0, 0, 0]), nan),
    (call("fft_aggregated_variance", [0, 0, 0]), nan),
    (call("fft_aggregated_kurtosis", [0, 0, 0]), nan),
    (call("_fft_aggregated", walk, "Centroid"), KeyError),
    (call("approximate_entropy", [1.0, 2.0]), np.log(2)),
    (call("approximate_entropy", [1.0, 2.0], r=1), 0.0),
    (call("approximate_entropy", [4, 4, 4]), 0.0),
    (call("perm_entropy", [4, 7, 9, 10, 6, 11, 3]), 1.52193),
    (call("perm_entropy", [4, 7, 9, 10, 6, 11, 3], normalize=True), 0.58876),
    (call("perm_entropy", range(9)), 0.0),
    (call("perm_entropy", range(9), normalize=True), 0.0),
    # With a delay of 2, the windows 1, 2, 3 and 9, 8, 7.
    (call("perm_entropy", [1, 9, 2, 8, 3, 7], 3, 2), 1.0),
    (call("svd_entropy", [1, 2, 3]), 0.0),
    # Two windows that differ only in the order of their two largest values.
    (call("perm_entropy", [*range(31), 99, 98], 32), 1.0),
    (call("perm_entropy", noise, 30, normalize=True), np.log2(71) / np.log2(np.arange(1, 31)).sum()),
    (call("svd_entropy", walk, 4, 2, True), bits(scipy.linalg.svdvals(windows)) / 2),
    (call("welch_spectral_entropy", walk), bits(scipy.signal.welch(walk, nperseg=100)[1])),
    (call("welch_spectral_entropy", walk, 9, 14, True), bits(scipy.signal.welch(walk, nperseg=14)[1]) / 3),
    (call("welch_spectral_entropy", walk, 100.0), bits(scipy.signal.welch(walk, nperseg=100)[1])),
    (call("fft_spectral_entropy", walk, nperseg=8), bits(scipy.signal.periodogram(walk)[1])),
    (
        call("fft_spectral_entropy", walk, normalize=True),
        bits(scipy.signal.periodogram(walk)[1]) / np.log2(51),
    ),
    (call("_time_delay_embed", range(5), 2, 2), [[0.0, 2], [1, 3], [2, 4]]),
    (call("_time_delay_embed", np.arange(5)), [[0.0, 1, 2], [1, 2, 3], [2, 3, 4]]),
    (call("_time_delay_embed", np.arange(6), 3, 2), [[0.0, 2, 4], [1, 3, 5]]),
)
def test_spectra_and_entropies(case, expected):
    check(case, expected)


@cases(
    (call("fft_spectral_entropy", digits), bits(scipy.signal.periodogram(digits)[1])),
    (call("fft_spectral_entropy", [0, 1, 0, -1], normalize=True), 0.0),
    (call("svd_entropy", [1, 0, 0, 0, 0]), 0.0),
    (call("fft_spectral_entropy", [3, 3, 3, 3]), nan),
    (call("welch_spectral_entropy", [3, 3, 3, 3]), nan),
    (call("svd_entropy", [0, 0, 0, 0]), nan),
)
def test_a_zero_share_adds_no_entropy_unless_all_are_zero(case, expected):
    check(case, expected)


@pytest.mark.parametrize("name", ["perm_entropy", "svd_entropy", "_time_delay_embed"])
@pytest.mark.parametrize(
    "order, delay, message",
    [(3, 2, "VELBRIN0021E"), (2**70, 1, "VELBRIN0021E"), (0, 0, "VELBRIN0022E"), (1, 1, "VELBRIN0023E")],
)
def test_embedding_errors_come_from_the_catalogue(name, order, delay, message):
    with pytest.raises(ValueError, match=message):
        getattr(functions, name)(np.arange(5), order, delay)


def test_nothing_can_be_embedded_in_an_empty_series():
    with pytest.raises(ValueError, match="VELBRIN0021E"):
        functions._time_delay_embed(np.array([]))
