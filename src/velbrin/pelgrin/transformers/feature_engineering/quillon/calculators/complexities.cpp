// How jagged the curve of the series is.
#include "families.h"
#include "kernels/differences.h"

namespace velbrin {
namespace {

// Measures the roughness of the curve from the differences between neighbouring values.
// `float_steps` runs the kernel over the values and wraps its result as an array, for the distance
// of `cid_ce` and the turns of `petrosian_fd`; `katz_fd` takes its steps from NumPy. The two
// fractal dimensions are ratios of logarithms, which degenerate to NaN when both parts are 0.
Object float_steps(const Object& x) {
    return to_array(with_values(x, [](auto values) { return kernels::steps(values); }));
}

}  // namespace

void define_complexities(const Calculators& calculators) {
    calculators.add({
        .name = "cid_ce",
        .summary = "Computes cid ce. ",
        .options = {{"normalize", false, "normalize (boolean): boolean. Default False."}},
        .body = [](Object x, Object normalize) -> Object {
            if (normalize) {
                const Object deviation = np("std")(x);
                // A constant series would become 0 / 0 below. It has no steps, so 0.0 is also what
                // it gives without `normalize`.
                if (deviation == 0) return 0.0;
                x = (x - np("mean")(x)) / deviation;
            }
            const Object steps = float_steps(x);
            // The root of the sum of squared steps: [1, 3, 0] has steps 2 and -3, hence sqrt(13).
            return np("sqrt")(np("dot")(steps, steps));
        },
    });
    calculators.add({
        .name = "petrosian_fd",
        .summary =
            "Computes the Petrosian fractal dimension, from the turns of the series. A turn between the\n"
            "last two steps is not counted.",
        .body = [](Object x) {
            const Object n = len(x), steps = float_steps(x), log10 = np("log10");
            // Neighbouring steps of opposite sign have a negative product; a step of zero makes no
            // turn. [1, 3, 2, 4, 1] has steps 2, -1, 2, -3, of which the products -2 and -2 are
            // looked at, so there are 2 turns.
            const Object turns = (steps.slice(1, -1) * steps.slice(0, -2) < 0).call("sum");
            const Object numerator = log10(n), first = log10(n);
            // Without turns the second logarithm is 0 and the result is 1; turns make it negative
            // and raise the result.
            return numerator / (first + log10(n / (n + 0.4 * turns)));
        },
    });
    calculators.add({
        .name = "katz_fd",
        .summary =
            "Computes the Katz fractal dimension, from the length of the curve and its farthest reach.",
        .min_length = 2,
        .body = [](Object x) {
            const Object distances = np("abs")(np("ediff1d")(x)), length = distances.call("sum");
            // Length over mean step is the number of steps. Two values have one step, whose
            // logarithm is 0, and end in 0 / 0.
            const Object log_steps = np("log10")(length / distances.call("mean"));
            // The first value's distance to itself is left out, so `max` needs a second value,
            // which `min_length` ensures.
            const Object reach = np("max")(np("abs")((x - x[0]).slice(1, {})));
            return log_steps / (log_steps + np("log10")(reach / length));
        },
    });
}

}  // namespace velbrin
