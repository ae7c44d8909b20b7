// How much of the series lies in a range of values. Three of these add the values up where their names
// suggest counting them; models have been fitted on that.
#include "families.h"

namespace velbrin {
namespace {

// The boolean mask picks out the values and their sum is divided by the full length, so the result
// is not confined to 0 to 1: for [1, 2, -3, 4] and x > 0 it is 7 / 4 = 1.75. If the mask selects
// nothing the sum is 0, and so is the result.
Object sum_over_length(const Object& x, const Object& selected) { return np("sum")(x[selected]) / len(x); }

// Both ends of the band are inclusive, so with a spread of 0 the values equal to the centre still
// count: [5, 5, 5] gives 15 / 3 = 5. A Python exception raised by the arithmetic or the comparison
// becomes NaN.
Object sum_within(const Object& x, const Object& centre, const Object& spread, const Object& p) {
    return value_or(not_a_number, {"Exception"}, [&] {
        return sum_over_length(x, np("logical_and")(x >= centre - p * spread, x <= centre + p * spread));
    });
}

}  // namespace

void define_proportions(const Calculators& calculators) {
    const Option p{"p", 1, "p (number, optional): half the width of the band, in spreads. Default 1."};

    calculators.add({
        .name = "proportion_values_zero",
        .summary = "Computes the share of the values that are zero.",
        .body = [](Object x) { return np("sum")(x == 0) / len(x); },
    });
    calculators.add({
        .name = "proportion_values_positive",
        .summary = "Computes the sum (not the count) of the positive values, over the length.",
        .body = [](Object x) { return sum_over_length(x, x > 0); },
    });
    calculators.add({
        .name = "proportion_within_std_mean",
        .summary =
            "Computes the sum (not the count) of the values within p spreads of the mean, over the length.\n"
            "The spread is the standard deviation.",
        .options = {p},
        .body = [](Object x, Object p) {
            const Object mean = np("mean")(x);
            return sum_within(x, mean, np("std")(x), p);
        },
    });
    calculators.add({
        .name = "proportion_within_std_median",
        .summary = "Computes the sum (not the count) of the values within p spreads of the median, over the\n"
                   "length. The spread is 1.35 times the interquartile range.",
        .options = {p},
        .body = [](Object x, Object p) {
            // The median and the interquartile range both resist outliers, so a few extreme values
            // barely move this band, unlike the one around the mean.
            const Object median = np("median")(x);
            return sum_within(x, median, 1.35 * global("quantile_range")(x), p);
        },
    });
    calculators.add({
        .name = "median_buffer_range_percentage",
        .summary =
            "Computes the share of the values that are nearer to the median than a tenth of the range.",
        .body = [](Object x) {
            const Object median = np("median")(x), top = np("max")(x), buffer = (top - np("min")(x)) / 10;
            // Both comparisons are strict. For [0, 4, 5, 6, 10] the median is 5 and the buffer 1,
            // so 4 and 6 fall just outside and the share is 1 / 5. In a constant series the buffer
            // is 0, no value lies strictly inside, and the share is 0.
            const Object below = x < median + buffer;
            const Object above = x > median - buffer;
            return global("float")(np("sum")(np("logical_and")(below, above))) / len(x);
        },
    });
}

}  // namespace velbrin
