// How widely the values are spread.
#include "families.h"

namespace velbrin {
namespace {

// Relates the spread of the values to their mean, or measures it as a typical distance from a
// centre. `variation`, the deviation over the mean, feeds `mean_variance` and both burstiness
// calculators; `coefficient_variation` raises the two parts to a power before dividing. The
// divisions follow NumPy's rules, so a mean of zero gives an infinity or NaN, not an exception.
Object variation(const Object& x) {
    const Object deviation = np("std")(x);
    return deviation / np("mean")(x);
}

// The same function finds the centre and averages the distances from it. For [1, 2, 3, 4, 10] the
// median gives distances 2, 1, 0, 1, 7 and the result 1; the mean gives 3, 2, 1, 0, 6 and 2.4.
Object absolute_deviation(const Object& x, Name centre) { return np(centre)(abs(x - np(centre)(x))); }

}  // namespace

void define_dispersions(const Calculators& calculators) {
    calculators.add({
        .name = "mean_variance",
        .summary = "Computes variability index.",
        .body = [](Object x) { return variation(x); },
    });
    calculators.add({
        .name = "coefficient_variation",
        .summary = "Computes the coefficient of variation of order k, std**k / mean**k.",
        .options = {{"k", 1, "k (number, optional): order; a negative one gives NaN. Default 1."}},
        .body = [](Object x, Object k) {
            // Both returns must have one type for the lambda's to be deduced, hence the explicit
            // `Object`.
            if (k < 0) return Object(not_a_number);
            const Object spread = pow(np("std")(x), k);
            return spread / pow(np("mean")(x), k);
        },
    });
    calculators.add({
        .name = "burstiness",
        .summary = "Computes the burstiness (r - 1) / (r + 1), where r is std / mean.",
        .body = [](Object x) {
            const Object r = variation(x);
            // No spread gives -1, a deviation equal to the mean gives 0, and larger ratios
            // approach 1.
            return (r - 1) / (r + 1);
        },
    });
    calculators.add({
        .name = "improved_burstiness",
        .summary = "Computes the burstiness, corrected for the length of the series.",
        .body = [](Object x) {
            const Object r = variation(x), sqrt = global("math.sqrt");
            // `math.sqrt` raises for a negative number, so an empty series must not get here; the
            // default `min_length` sees to that. For five values with r = 1, a is 2.449 and b is
            // 2, which gives 0.449 / 2.449, about 0.18.
            const Object a = sqrt(len(x) + 1), b = sqrt(len(x) - 1);
            return (a * r - b) / ((a - 2) * r + b);
        },
    });
    calculators.add({
        .name = "mean_abs_dev",
        .summary = "Computes the mean absolute deviation from the mean.",
        .body = [](Object x) { return absolute_deviation(x, "mean"); },
    });
    // With `min_length` 0 an empty series reaches the body, and its NaN comes from NumPy's median.
    calculators.add({
        .name = "median_abs_dev",
        .summary = "Computes the median absolute deviation from the median, without a scale factor.",
        .min_length = 0,
        .body = [](Object x) { return absolute_deviation(x, "median"); },
    });
    calculators.add({
        .name = "variance_larger_than_standard_deviation",
        .summary = "Computes 1 if the variance exceeds the standard deviation, else 0.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) {
            // The variance exceeds its own root just when it is above 1: [0, 4] has 4 against 2
            // and gives 1, while [0, 1] has 0.25 against 0.5 and gives 0.
            const Object variance = np("var")(x);
            return global("int")(variance > np("sqrt")(variance));
        },
    });
}

}  // namespace velbrin
