// Quantiles, and the ranges between them.
#include "families.h"
#include "releases.h"

namespace velbrin {
namespace {

// A percentile that is a value of the series.
Object nearest(const Object& x, double q) {
    // The keyword's name is looked up at each call, so it follows what `settle_releases` found; a
    // name that the installed NumPy does not know would raise a TypeError.
    return np("percentile")(x, q, kw(keywords().percentile_method, "nearest"));
}

struct FluxRatio {
    // Becomes the name of the calculator.
    Name name;
    // Width of the middle range in percentiles, centred on the 50th: 20 stands for the 40th to the
    // 60th.
    int percent;
};

constexpr FluxRatio flux_ratios[] = {
    {"flux_percentile_ratio_mid20", 20}, {"flux_percentile_ratio_mid35", 35},
    {"flux_percentile_ratio_mid50", 50}, {"flux_percentile_ratio_mid65", 65},
    {"flux_percentile_ratio_mid80", 80},
};

}  // namespace

void define_quantiles(const Calculators& calculators) {
    calculators.add({
        .name = "quantile",
        .summary = "Computes quartile of distribution in an array.",
        .options = {{"q", 0.5, "q (float, required): quantile value for the distribution. Default 0.5"}},
        .body = [](Object x, Object q) { return np("quantile")(x, q); },
    });
    // The series and `ignore_nan` are handed on as they came, which leaves the treatment of NaN to
    // the module's `quantile`. `quantile_75` and `quantile_range` do the same.
    calculators.add({
        .name = "quantile_25",
        .summary = "Computes first quartile of distribution in an array.",
        .input = Input::raw,
        .body = [](Object x, Object ignore_nan) { return global("quantile")(x, 0.25, ignore_nan); },
    });
    calculators.add({
        .name = "quantile_75",
        .summary = "Computes third quartile of distribution in an array.",
        .input = Input::raw,
        .body = [](Object x, Object ignore_nan) { return global("quantile")(x, 0.75, ignore_nan); },
    });
    calculators.add({
        .name = "quantile_range",
        .summary = "Computes quantile range of array.",
        .input = Input::raw,
        .body = [](Object x, Object ignore_nan) {
            // Both quartiles must get the same `ignore_nan`, or they would be taken from different
            // sets of values.
            const Object upper = global("quantile")(x, 0.75, ignore_nan);
            return upper - global("quantile")(x, 0.25, ignore_nan);
        },
    });
    calculators.add({
        .name = "amplitude",
        .summary = "Computes half the difference between the maximum and the minimum magnitude.",
        .body = [](Object x) {
            // Each tail holds 5 % of the values, rounded up: 30 values give 1.5, hence 2. Rounding
            // up keeps the tail at 1 or more for any series with values; with a tail of 0 the
            // slice from -0 would be the whole series. Up to 20 values the tails are the minimum
            // and the maximum themselves, beyond that their medians dampen single outliers.
            const Object sorted = np("sort")(x), tail = global("int")(global("math.ceil")(0.05 * len(x)));
            const Object top = np("median")(sorted.slice(-tail, {}));
            return (top - np("median")(sorted.slice(0, tail))) / 2.0;
        },
    });
    calculators.add({
        .name = "percent_amplitude",
        .summary = "Computes the largest distance of a value from the median, over the median.",
        .body = [](Object x) {
            // The median is not made absolute, so a negative one gives a negative result. For [1,
            // 2, 4] the largest distance is 2 and the result 2 / 2 = 1.
            const Object median = np("median")(x);
            return np("max")(np("abs")(x - median)) / median;
        },
    });
    calculators.add({
        .name = "percent_difference_flux_percentile",
        .summary = "Computes the range of the middle 90 % of the values, over the median.",
        .body = [](Object x) {
            const Object median = np("median")(x), top = nearest(x, 95), bottom = nearest(x, 5);
            return (top - bottom) / median;
        },
    });
    // The 90 % range in the denominator is the same for each ratio; only the numerator depends on
    // the table.
    for (const FluxRatio& ratio : flux_ratios) {
        calculators.add({
            .name = ratio.name,
            .summary = "Computes the range of the middle " + std::to_string(ratio.percent) +
                       " % of the values, over that of the middle 90 %.",
            .body = [half = ratio.percent / 2.0](Object x) {
                const Object low = nearest(x, 50 - half), high = nearest(x, 50 + half);
                const Object top = nearest(x, 95), bottom = nearest(x, 5);
                // If the 5th and the 95th percentile are equal, so are the two between them, and
                // NumPy's 0 / 0 gives NaN.
                return (high - low) / (top - bottom);
            },
        });
    }
}

}  // namespace velbrin
