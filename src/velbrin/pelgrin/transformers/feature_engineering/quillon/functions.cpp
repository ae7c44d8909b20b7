// The feature calculators: each takes a one-dimensional numeric series and returns a feature of it.
#include "calculators/families.h"
#include "calculators/releases.h"

namespace velbrin {
namespace {

// Some of these names serve no calculator, but callers find them here.
void import_libraries(const Module& module) {
    // The names bound here are the ones the calculators look up through global(...), so an alias
    // or a bare name is part of the contract: renaming one breaks the bodies that ask for it, and
    // only when they run.
    module.import("math");
    module.import_as("numpy", "np");
    module.import_as("pandas", "pd");
    // The logit calculator asks for "sp.logit", so the alias must stay sp.
    module.import_as("scipy.special", "sp");
    module.import("warnings");
    module.import("itertools");
    module.import("scipy.stats");
    module.import("statistics");
    // fit_line in trends.cpp looks this up by its bare name and relies on the order of its
    // results.
    module.import_from("scipy.stats", {"linregress"});
    module.import_from("statsmodels.tsa", {"stattools"});
    module.import_from("scipy.stats", {"anderson"});
    module.import_from("scipy.optimize", {"curve_fit"});
    module.import_from("scipy.interpolate", {"interp1d"});
    module.import_from("scipy.stats", {"moment", "trim_mean", "norm", "uniform", "mode"});
    module.import_from("scipy.stats.mstats", {"gmean"});
    // The z_score calculator calls this as it is, with the default of dividing by n rather than n
    // - 1.
    module.import_from("scipy.stats", {"zscore"});
    module.import_from("statsmodels.tsa.ar_model", {"AR"});
    module.import_from("statsmodels.tsa.stattools", {"acf", "adfuller", "pacf"});
    module.import_from("numpy.linalg", {"LinAlgError"});
    module.import_from("statsmodels.tools.sm_exceptions", {"MissingDataError"});
    module.import_from("numpy", {"cov", "corrcoef"});
    // This log takes single numbers. Calculators that need the logarithm of a whole array, such as
    // box_cox, go through np instead.
    module.import_from("math", {"factorial", "log"});
    module.import_from("scipy.signal", {"periodogram", "welch"});
    module.import_from("scipy.fftpack", {"dct"});
    module.import_from("velbrin.pelgrin.transformers.utils.wavelet_features", {"get_Haar_Wavelet"});
    module.import_from("velbrin.pelgrin.transformers.utils.feature_engineering_utils",
                       {"check_single_dimensional_array", "remove_nan_single_dimensional_array",
                        "remove_zero_single_dimensional_array"});
    module.import_from("velbrin.utils.messages.messages", {"Messages"});
}

}  // namespace
}  // namespace velbrin

// The steps build on each other: the imports bind the libraries, the constants follow,
// settle_releases gets a module that already holds both, the families add their calculators, and
// the arrangement comes last because it names what they added.
VELBRIN_MODULE(functions, module) {
    module.set("__doc__", "\n.. module:: functions\n   :synopsis: Functions for feature extraction.\n");
    import_libraries(module);
    // Needs the import of warnings made just above. The filter belongs to the whole interpreter,
    // so loading this module also silences warnings raised by other code, until a later filter
    // takes precedence.
    global("warnings.filterwarnings")("ignore");
    // The floor that relative_differencing and box_cox read back by name. It decides their results
    // for zeros: box_cox with an exponent of 0 turns a 0 into log(1e-20), about -46.05. A larger
    // floor would change more of the small values.
    module.set("LEPS", 1e-20);
    module.set("THRESHOLD_TO_USE_FFT", 1250);
    settle_releases(module);

    // The define_ functions below share this one object, so the families all add to the same
    // module.
    const Calculators calculators{module};
    // The order of these calls need not follow the order of the features, which the list at the
    // end settles: define_trends adds trend_slop and corr_coefficient one after the other, yet
    // they stand 18th and 38th there.
    define_statistics(calculators);
    define_dispersions(calculators);
    define_quantiles(calculators);
    define_shapes(calculators);
    define_distributions(calculators);
    define_deviations(calculators);
    define_outliers(calculators);
    define_proportions(calculators);
    define_reoccurrences(calculators);
    define_locations(calculators);
    define_changes(calculators);
    // Its line fits depend on linregress, bound in import_libraries.
    define_trends(calculators);
    define_crossings(calculators);
    define_segments(calculators);
    // Its calculators draw on np, pd, sp, zscore and LEPS, all of them set in the module before
    // this point.
    define_transforms(calculators);
    define_autocorrelations(calculators);
    define_nonlinearities(calculators);
    define_autoregressions(calculators);
    define_drifts(calculators);
    define_spectra(calculators);
    define_spectral_moments(calculators);
    define_complexities(calculators);
    // A new family belongs before the arrangement that follows, and the names of its calculators
    // in that list, so that they have a set place among the feature columns.
    define_entropies(calculators);

    // Callers that walk the module get their feature columns in this order.
    // clang-format off
    module.arrange({
        "mean", "sum_values", "minimum", "maximum", "median", "std", "variance", "count", "skew", "kurtosis",
        "quantile", "quantile_25", "quantile_75", "quantile_range", "rate_of_change", "sum_of_change",
        "absoluate_sum_of_changes", "trend_slop", "abs_energy", "mean_abs_change", "mean_change",
        "mean_second_derivative_central", "count_above_mean", "count_below_mean", "last_location_of_maximum",
        "last_location_of_minimum", "first_location_of_maximum", "first_location_of_minimum",
        "ratio_beyond_r_sigma", "large_standard_deviation", "longest_strike_below_mean",
        "longest_strike_above_mean", "percentage_of_reoccurring_datapoints_to_all_datapoints",
        "percentage_of_reoccurring_values_to_all_values", "sum_of_reoccurring_values",
        "sum_of_reoccurring_data_points", "ratio_unique_value_number_to_time_series_length",
        "corr_coefficient", "delta_diff", "past_value", "fft_coefficient_real", "fft_coefficient_abs",
        "amplitude", "rate_of_cumulative_sum", "mean_variance", "autocor_length", "outlier_segment_count",
        "small_kurtosis", "median_abs_dev", "median_buffer_range_percentage", "pair_slope_trend",
        "flux_percentile_ratio_mid20", "flux_percentile_ratio_mid35", "flux_percentile_ratio_mid50",
        "flux_percentile_ratio_mid65", "flux_percentile_ratio_mid80", "percent_difference_flux_percentile",
        "percent_amplitude", "anderson_darling", "g_skew", "cumsum", "quantize", "box_cox", "differencing",
        "relative_differencing", "logit", "ans_combe", "fisher", "lumpiness", "stability",
        "median_crossing_points", "mean_crossing_points", "flat_spots", "high_low_mu", "burstiness",
        "improved_burstiness", "pearson_skewness", "bowley_skewness", "histogram_mode", "moments",
        "mean_outlier_test", "std_outlier_test", "piecewise_aggregate_mean", "piecewise_aggregate_median",
        "p_left", "proportion_values_positive", "proportion_values_zero", "mean_abs_dev", "trimmed_mean",
        "unique_prop", "proportion_within_std_mean", "proportion_within_std_median", "coefficient_variation",
        "mle_gaussian", "mle_uniform", "variance_larger_than_standard_deviation", "has_duplicate_max",
        "has_duplicate_min", "has_duplicate", "approximate_entropy", "auto_correlation", "auto_covariance",
        "time_reversal_asymmetry_statistic", "_roll", "c3", "cid_ce", "ar_coefficient", "symmetry_looking",
        "agg_auto_correlation_var", "agg_auto_correlation_median", "agg_auto_correlation_mean",
        "agg_auto_correlation_std", "energy_ratio_by_chunks", "index_mass_quantile", "friedrich_coefficients",
        "_estimate_friedrich_coefficients", "augmented_dickey_fuller_teststat",
        "augmented_dickey_fuller_p_value", "augmented_dickey_fuller_used_lag", "partial_auto_correlation",
        "_fft_aggregated", "fft_aggregated_centroid", "fft_aggregated_variance", "fft_aggregated_skew",
        "fft_aggregated_kurtosis", "max_langevin_fixed_point", "petrosian_fd", "katz_fd", "_time_delay_embed",
        "perm_entropy", "fft_spectral_entropy", "welch_spectral_entropy", "svd_entropy", "discrete_cosine",
        "normalised_count_above_mean", "normalised_count_below_mean", "sum_log_values", "mode_abs_change",
        "geometric_mean", "count_nan", "z_score", "wavelet_features", "identity",
    });
    // clang-format on
}
