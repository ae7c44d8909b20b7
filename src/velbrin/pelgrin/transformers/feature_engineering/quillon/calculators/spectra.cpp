// The energy of the series, and how it is spread over the frequencies.
#include "families.h"
#include "kernels/sums.h"

namespace velbrin {
namespace {

// `with_values` passes the series in its own element type, and that picks between this overload
// and the one for integers.
Object energy(std::span<const double> values) { return to_scalar(kernels::sum_of_squares(values)); }

// Integers give an exact integer as long as the sum fits, so the type of the result depends on the
// values: [3, 4] gives the integer 25, while a single 2^32 has a square of 2^64, which does not
// fit in 64 bits and is returned as a double.
Object energy(std::span<const std::int64_t> values) {
    const auto exact = kernels::exact_sum_of_squares(values);
    return exact ? to_scalar(*exact) : to_scalar(kernels::sum_of_squares(values));
}

}  // namespace

void define_spectra(const Calculators& calculators) {
    calculators.add({
        .name = "abs_energy",
        .summary = "Computes absolute energy.",
        .returns = "number.",
        .body = [](Object x) { return with_values(x, [](auto values) { return energy(values); }); },
    });
    // For a real series of n values `rfft` returns n / 2 + 1 coefficients, n / 2 rounded down: 8
    // values give 5. The first is the plain sum of the values, as nothing is normalised.
    calculators.add({
        .name = "fft_coefficient_real",
        .summary = "Computes the real part of resulting fft coefficient.",
        .returns = "ndarray.",
        .body = [](Object x) { return np("fft.rfft")(x).attr("real"); },
    });
    // The magnitude drops the phase, so shifting the series cyclically leaves it unchanged up to
    // rounding.
    calculators.add({
        .name = "fft_coefficient_abs",
        .summary = "Computes the absolute value of resulting fft coefficient.",
        .returns = "ndarray.",
        .body = [](Object x) { return np("abs")(np("fft.rfft")(x)); },
    });
    calculators.add({
        .name = "discrete_cosine",
        .summary = "Computes the discrete cosine transform of type 2, not normalised.",
        .returns = "numpy array.",
        .body = [](Object x) { return global("dct")(x); },
    });
    calculators.add({
        .name = "wavelet_features",
        .summary =
            "Computes the orthonormal Haar transform: the approximation, then the details, coarse to fine.",
        .returns = "numpy array.",
        .body = [](Object x) { return np("array")(global("get_Haar_Wavelet")(x)); },
    });
}

}  // namespace velbrin
