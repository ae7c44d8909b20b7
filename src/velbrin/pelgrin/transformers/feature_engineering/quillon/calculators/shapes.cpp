// How lopsided the distribution of the values is, and how heavy its tails are.
#include "families.h"
#include "kernels/sums.h"
#include "releases.h"

namespace velbrin {
namespace {

// The mean and the population deviation come from NumPy, and the kernel needs both to sum the
// fourth powers in one go. The two factors that follow depend only on the length and correct for a
// small sample.
Object small_kurtosis(const Object& x) {
    const double mean = as_double(np("mean")(x)), deviation = as_double(np("std")(x));
    const double sum =
        with_values(x, [&](auto values) { return kernels::sum_of_fourth_powers(values, mean, deviation); });
    // A Python integer, since its cube need not fit in 64 bits.
    const Object n = len(x);
    // The products are exact Python integers and become floats only through the factor 1.0 and the
    // division. For n = 4 the scale is 20 / 6 = 3.33 and the excess 27 / 2 = 13.5. The factor n -
    // 3 is 0 for three values, hence the `min_length` of 4 in the definition.
    const Object scale = 1.0 * (n * (n + 1)) / ((n - 1) * (n - 2) * (n - 3));
    const Object excess = 1.0 * (3 * (n - 1) * (n - 1)) / ((n - 2) * (n - 3));
    return scale * to_scalar(sum) - excess;
}

// `order` may be one number or an array of them; `ravel` makes the search for infinity work for
// both.
Object scaled_moment(const Object& x, const Object& order) {
    // Older SciPy halves the order until it is small, and would do so for ever.
    if (contains(np("ravel")(order), global("math.inf"))) raise("ValueError", "mom must be finite");
    // For order 2 this is the variance over the deviation, hence the deviation again: [0, 4] gives
    // 4 / 2 = 2.
    return global("moment")(x, kw(keywords().moment_order, order)) / np("std")(x);
}

}  // namespace

void define_shapes(const Calculators& calculators) {
    calculators.add({
        .name = "skew",
        .summary = "Computes skewness of distribution in an array.",
        .body = [](Object x) { return global("scipy.stats.skew")(x); },
    });
    // SciPy's default is the excess, which is 0 for a normal distribution, without a correction
    // for small samples; `small_kurtosis` has one.
    calculators.add({
        .name = "kurtosis",
        .summary = "Computes kurtosis of distribution in an array.",
        .body = [](Object x) { return global("scipy.stats.kurtosis")(x); },
    });
    calculators.add({
        .name = "small_kurtosis",
        .summary = "Computes the small-sample excess kurtosis, scaled by the population standard deviation.",
        .min_length = 4,
        .body = [](Object x) { return small_kurtosis(x); },
    });
    calculators.add({
        .name = "moments",
        .summary = "Computes a central moment over the standard deviation itself, not over a power of it.",
        .options =
            {{"mom", 1, "mom (integer, optional): order of the moment. Default 1, whose moment is 0."}},
        .body = [](Object x, Object mom) { return scaled_moment(x, mom); },
    });
    calculators.add({
        .name = "pearson_skewness",
        .summary = "Computes Pearson's skewness, 3 * (mean - median) / std.",
        .body = [](Object x) {
            // For [1, 2, 6] the mean is 3, the median 2 and the deviation about 2.16, which gives
            // about 1.39. A constant series has 0 / 0, hence NaN.
            const Object mean = np("mean")(x), median = np("median")(x);
            return 3 * (mean - median) / np("std")(x);
        },
    });
    calculators.add({
        .name = "bowley_skewness",
        .summary = "Computes Bowley's skewness of the quartiles, (q75 + q25 - 2 * q50) / (q75 - q25).",
        .input = Input::raw,
        .body = [](Object x, Object ignore_nan) {
            // The input arrives raw, so its dimensions are checked here; `ignore_nan` goes on to
            // each of the three quantile calls so that they use the same values.
            x = global("check_single_dimensional_array")(x);
            const auto quantile = [&](double q) { return global("quantile")(x, q, ignore_nan); };
            const Object q25 = quantile(0.25), q50 = quantile(0.5), q75 = quantile(0.75);
            // The median lies between the quartiles, so the result stays within -1 and 1.
            // Quartiles of 1, 2 and 5 give (5 + 1 - 4) / 4 = 0.5; equal outer quartiles give NaN.
            return (q75 + q25 - 2 * q50) / (q75 - q25);
        },
    });
    calculators.add({
        .name = "g_skew",
        .summary = "Computes the medians of the lowest and the highest 3 % added up, less twice the median.",
        .body = [](Object x) {
            const Object median = np("median")(x);
            // The inclusive comparisons here and below keep at least the minimum and the maximum,
            // so neither median is taken of an empty selection. For the integers 0 to 100 the
            // tails are 0-3 and 97-100, and 1.5 + 98.5 - 2 * 50 = 0.
            const Object low = np("median")(x[x <= np("percentile")(x, 3)]);
            const Object high = np("median")(x[x >= np("percentile")(x, 97)]);
            return low + high - 2 * median;
        },
    });
    calculators.add({
        .name = "high_low_mu",
        .summary =
            "Computes the average distance from the mean of the values above it, over that of those below.",
        .body = [](Object x) {
            const Object mean = np("mean")(x);
            // Values equal to the mean belong to neither side. For [1, 2, 6] the mean is 3, the
            // distance above is 3 and below 1.5, hence 2. If all values equal the mean, both
            // selections are empty and the result is NaN.
            const Object above = np("mean")(x[x > mean]) - mean;
            return above / (mean - np("mean")(x[x < mean]));
        },
    });
    calculators.add({
        .name = "symmetry_looking",
        .summary = "Computes if distribution is symmetric.",
        .options =
            {{"r", 0.5, "r (float): float,r the percentage of the range to compare with. Default 0.5."}},
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x, Object r) {
            const Object mean = np("mean")(x), median = np("median")(x), gap = np("abs")(mean - median);
            // The comparison is strict: a gap that just reaches the limit gives 0.
            return global("int")(gap < share_of_range(r, x));
        },
    });
}

}  // namespace velbrin
