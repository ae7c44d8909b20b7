// How the series moves from one value to the next, and from end to end.
#include "families.h"

namespace velbrin {

// Reduces the series to one number, from its steps or from its two ends. The bodies work on the
// prepared series, so they hold only the arithmetic, and they share no state. Where a single value
// would give a misleading 0, as the sum of no steps does, `min_length` is 2 and NaN comes back
// before the body runs. The means of steps need no such guard, since NumPy's mean of nothing is
// NaN already.
void define_changes(const Calculators& calculators) {
    calculators.add({
        .name = "rate_of_change",
        .summary = "Computes rate of change.",
        .min_length = 2,
        .body = [](Object x) {
            const Object last = x[global("len")(x) - 1];
            const Object change = last - x[0];
            // The divisor is the number of values: [1, 2, 4, 9] gives (9 - 1) / 4 = 2.0.
            return change / global("float")(global("len")(x));
        },
    });
    // Steps of opposite sign cancel, so [3, 1, 4] gives -2 + 3 = 1, where the absolute sum below
    // gives 5.
    calculators.add({
        .name = "sum_of_change",
        .summary = "Computes sum of change.",
        .returns = "number.",
        .min_length = 2,
        .body = [](Object x) { return np("sum")(np("diff")(x)); },
    });
    calculators.add({
        .name = "absoluate_sum_of_changes",
        .summary = "Computes absolute sum of changes.",
        .returns = "number.",
        .min_length = 2,
        .body = [](Object x) { return np("sum")(global("abs")(np("diff")(x))); },
    });
    calculators.add({
        .name = "mean_abs_change",
        .summary = "Computes mean absolute change.",
        .returns = "number.",
        .body = [](Object x) { return np("mean")(global("abs")(np("diff")(x))); },
    });
    calculators.add({
        .name = "mean_change",
        .summary = "Computes mean change.",
        .returns = "number.",
        .body = [](Object x) { return np("mean")(np("diff")(x)); },
    });
    calculators.add({
        .name = "mean_second_derivative_central",
        .summary = "Computes mean second derivate central.",
        .returns = "number.",
        .body = [](Object x) {
            // `roll` wraps around, so the first and last elements mix both ends of the series and
            // are cut off before the mean. [1, 2, 4, 9] leaves (1 - 4 + 4) / 2 = 0.5 and (2 - 8 +
            // 9) / 2 = 1.5, with mean 1.0. Fewer than three values leave nothing, hence NaN.
            const Object behind = np("roll")(x, 1) - 2 * x;
            const Object wrapped = (behind + np("roll")(x, -1)) / 2.0;
            return np("mean")(wrapped.slice(1, -1));
        },
    });
    calculators.add({
        .name = "delta_diff",
        .summary = "Computes the difference.",
        .returns = "number.",
        .body = [](Object x) {
            // A single value is both ends at once and gives 0, unless it is infinite.
            const Object last = x[-1];
            return last - x[0];
        },
    });
    calculators.add({
        .name = "past_value",
        .summary = "Computes the head, i.e., oldest value in the window",
        .returns = "number.",
        .body = [](Object x) { return x[0]; },
    });
    // The first item of SciPy's result is the mode, the second its count. Among equally frequent
    // changes the smallest wins.
    calculators.add({
        .name = "mode_abs_change",
        .summary = "Computes the most frequent absolute change.",
        .returns = "number; before SciPy 1.11, a numpy array of that one number.",
        .body = [](Object x) { return global("mode")(abs(np("diff")(x)))[0]; },
    });
}

}  // namespace velbrin
