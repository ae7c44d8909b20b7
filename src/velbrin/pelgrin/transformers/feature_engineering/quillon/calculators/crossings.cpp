// How often the series crosses a level, and how long it stays between two.
#include "families.h"
#include "kernels/runs.h"

namespace velbrin {
namespace {

// Counts the crossings of a central level, and finds the longest stay within a narrow band of
// values. Both crossing calculators go through this function, which asks NumPy for the level by
// name, turns it into a plain double once, and leaves the comparisons to the kernel. `flat_spots`
// has pandas number the bins first and then looks for the longest run of one number. An empty
// series has 0 crossings, but NaN for its flat spots.
Object crossings(const Object& x, Name centre) {
    const double midline = as_double(np(centre)(x));
    return to_scalar(with_values(x, [&](auto values) { return kernels::crossings(values, midline); }));
}

}  // namespace

void define_crossings(const Calculators& calculators) {
    calculators.add({
        .name = "median_crossing_points",
        .summary = "Computes how often the series crosses its median. A value on the median is below it.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) { return crossings(x, "median"); },
    });
    calculators.add({
        .name = "mean_crossing_points",
        .summary = "Computes how often the series crosses its mean. A value on the mean is below it.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) { return crossings(x, "mean"); },
    });
    calculators.add({
        .name = "flat_spots",
        .summary = "Computes the longest run of values that stay in one of ten equal bins of their range.",
        .returns = "integer.",
        .body = [](Object x) -> Object {
            // Values that pandas cannot bin, such as infinite ones, give None here and NaN below,
            // not an exception.
            const Object bins = value_or({}, {"Exception"}, [&] {
                return global("pd.cut")(x, 10, kw("include_lowest", true), kw("labels", false));
            });
            if (bins.is_none()) return not_a_number;
            // With `labels` false the bins are plain numbers, which the kernel can compare. [0, 1,
            // 0.5, 5, 10] falls into bins 0, 0, 0, 4, 9, so the result is 3.
            return with_values(bins, [](auto values) { return kernels::longest_constant_run(values); });
        },
    });
}

}  // namespace velbrin
