// The values against the normal and the uniform distribution.
#include "families.h"

namespace velbrin {

// Hands the prepared series to SciPy's test and fitting functions, looked up among the module's
// globals when a body runs, and reshapes what they return. The fits come back as tuples and are
// turned into arrays.
void define_distributions(const Calculators& calculators) {
    // The first item of the result is the statistic. The logistic curve maps 0.3 to 0.5 and 0.5 to
    // about 0.88.
    calculators.add({
        .name = "anderson_darling",
        .summary =
            "Computes the Anderson-Darling statistic S of normality, as 1 / (1 + exp(-10 * (S - 0.3))).",
        .body = [](Object x) { return 1 / (1.0 + np("exp")(-10 * (global("anderson")(x)[0] - 0.3))); },
    });
    calculators.add({
        .name = "mle_gaussian",
        .summary = "Computes the maximum-likelihood fit of a normal distribution.",
        .returns = "numpy array of the mean and the standard deviation.",
        .body = [](Object x) { return np("array")(global("norm.fit")(x)); },
    });
    // The fit spans the values exactly: [2, 5, 3] gives 2 and 3.
    calculators.add({
        .name = "mle_uniform",
        .summary = "Computes the maximum-likelihood fit of a uniform distribution.",
        .returns = "numpy array of the lower end and the width.",
        .body = [](Object x) { return np("array")(global("uniform.fit")(x)); },
    });
}

}  // namespace velbrin
