// How the values lie around their mean.
#include "families.h"
#include "kernels/runs.h"

namespace velbrin {
namespace {

// A single value is no strike.
template <class Comparison>
Object longest_strike(const Object& x, Comparison on_side) {
    // Taken once, as a plain double, so that the kernel can test the values without calling
    // Python. If it is NaN, no value is on either side.
    const double mean = as_double(np("mean")(x));
    return to_scalar(with_values(x, [&](auto values) {
        return values.size() < 2 ? 0
                                 : kernels::longest_run(values, [&](double v) { return on_side(v, mean); });
    }));
}

}  // namespace

void define_deviations(const Calculators& calculators) {
    const Option r{"r", 2.0, "r (float, required): float. Default 2.0."};

    // The comparison is strict here and in the next three calculators, so values on the mean count
    // for neither side. [1, 2, 3] has one value above and one below, and the shares are 1/3 and
    // 1/3, which do not add up to 1.
    calculators.add({
        .name = "count_above_mean",
        .summary = "Computes count above mean.",
        .returns = "integer.",
        .body = [](Object x) { return count_where(x > np("mean")(x)); },
    });
    calculators.add({
        .name = "count_below_mean",
        .summary = "Computes count below mean.",
        .returns = "integer.",
        .body = [](Object x) { return count_where(x < np("mean")(x)); },
    });
    calculators.add({
        .name = "normalised_count_above_mean",
        .summary = "Computes the share of the values that are above the mean.",
        .body = [](Object x) { return count_where(x > np("mean")(x)) / len(x); },
    });
    calculators.add({
        .name = "normalised_count_below_mean",
        .summary = "Computes the share of the values that are below the mean.",
        .body = [](Object x) { return count_where(x < np("mean")(x)) / len(x); },
    });
    calculators.add({
        .name = "ratio_beyond_r_sigma",
        .summary =
            "Computes ratio of values that are more than r*std(x)     (so r sigma) away from the mean of x.",
        .options = {r},
        .body = [](Object x, Object r) {
            const Object deviations = np("abs")(x - np("mean")(x));
            // Strict as well: [0, 0, 0, 0, 10] has mean 2 and deviation 4, and its last value lies
            // 8 away. With r = 2 nothing is beyond; with r = 1.5 one of five is, giving 0.2.
            const Object beyond = np("sum")(deviations > r * np("std")(x));
            return beyond / global("len")(x);
        },
    });
    calculators.add({
        .name = "large_standard_deviation",
        .summary = "Computes if std deviation is larger than r times diff of max and min.",
        .options = {r},
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x, Object r) {
            // NumPy's default deviation is at most half the range, so up to rounding only an `r`
            // below 0.5 can give 1. For [0, 10] the deviation is 5, which exceeds 0.25 * 10 but
            // not 2 * 10.
            const Object deviation = np("std")(x);
            return global("int")(deviation > share_of_range(r, x));
        },
    });
    // Unlike the counts, both strikes include values on the mean: in [1, 2, 3] the 2 extends
    // either one, and both are 2 long.
    calculators.add({
        .name = "longest_strike_below_mean",
        .summary = "Computes longest strike below mean.",
        .too_short = 0,
        .body = [](Object x) { return longest_strike(x, std::less_equal()); },
    });
    calculators.add({
        .name = "longest_strike_above_mean",
        .summary = "Computes longest strike above mean.",
        .too_short = 0,
        .body = [](Object x) { return longest_strike(x, std::greater_equal()); },
    });
    calculators.add({
        .name = "rate_of_cumulative_sum",
        .summary = "Computes range of cumulative sum.",
        .returns = "number.",
        .body = [](Object x) {
            const Object sigma = np("std")(x), m = np("mean")(x);
            // The running sums of the deviations, scaled by length and spread. [1, 2, 3] has sums
            // -1, -1, 0 and divisor 3 * 0.816, so the range below is about 0.41. A constant series
            // divides 0 by 0 and gives NaN.
            const Object sums = np("cumsum")(x - m) / (len(x) * sigma);
            const Object top = np("max")(sums);
            return top - np("min")(sums);
        },
    });
}

}  // namespace velbrin
