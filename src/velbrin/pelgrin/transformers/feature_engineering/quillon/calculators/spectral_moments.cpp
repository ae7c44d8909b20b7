// The magnitude spectrum as a distribution of weight over the indices of its bins.
#include "families.h"

namespace velbrin {
namespace {

// The powers of the indices are floats: as integers their fourth would wrap around from bin 55,109 on.
Object raw_moment(const Object& spectrum, int order) {
    // The argument is a double so that `arange` returns floats.
    const Object indices = np("arange")(static_cast<double>(len(spectrum)));
    Object powers = indices;
    // Order 1 skips the loop and uses the indices as they are; order 3 multiplies twice.
    for (int i = 1; i < order; ++i) powers = powers * indices;
    const Object weighted = spectrum.call("dot", powers);
    // Dividing by the sum turns the magnitudes into weights that add up to 1. The spectrum [1, 2,
    // 1] has the raw moments 1, 1.5, 2.5 and 4.5 for the orders 1 to 4. A spectrum of zeros gives
    // 0 / 0, hence NaN.
    return weighted / spectrum.call("sum");
}

Object centroid(const Object& spectrum) { return raw_moment(spectrum, 1); }

// The mean of the squares less the square of the mean: 1.5 - 1 = 0.5 for [1, 2, 1].
Object variance(const Object& spectrum) {
    const Object second = raw_moment(spectrum, 2);
    return second - pow(centroid(spectrum), 2);
}

// In squared bins. A narrower spectrum is a single line, which has no shape to measure.
constexpr double least_variance = 0.5;

Object skew(const Object& spectrum) {
    const Object c = centroid(spectrum), v = variance(spectrum);
    // A variance of exactly 0.5 still passes. A NaN variance passes too, as it compares false, and
    // carries on into the result as NaN.
    if (v < least_variance) return not_a_number;
    // The third central moment written in raw moments, then scaled by the variance. For [1, 2, 1]
    // it is 2.5 - 1.5 - 1 = 0, as expected of a symmetric spectrum.
    return (raw_moment(spectrum, 3) - 3 * c * v - pow(c, 3)) / pow(v, 1.5);
}

Object kurtosis(const Object& spectrum) {
    const Object c = centroid(spectrum), v = variance(spectrum);
    if (v < least_variance) return not_a_number;
    const Object m2 = raw_moment(spectrum, 2), m3 = raw_moment(spectrum, 3), m4 = raw_moment(spectrum, 4);
    // The fourth central moment expanded in the same way. For [1, 2, 1] it is 4.5 - 10 + 9 - 3 =
    // 0.5, and over the squared variance 0.25 the kurtosis is 2.
    return (m4 - 4 * c * m3 + 6 * m2 * pow(c, 2) - 3 * pow(c, 4)) / pow(v, 2);
}

struct Moment {
    Name name;
    // The key by which `_fft_aggregated` finds the row.
    Name type;
    Object (*compute)(const Object&);
    const char* summary;
};

// Serves both as the lookup table of `_fft_aggregated` and as the list of public calculators, so a
// new row extends both. The types have to differ, since the first match wins.
constexpr Moment moments[] = {
    {"fft_aggregated_centroid", "centroid", centroid,
     "Computes the spectral centroid (mean) of the absolute fourier transform spectrum."},
    {"fft_aggregated_variance", "variance", variance,
     "Computes the variance of the absolute fourier transform spectrum, in squared bins."},
    {"fft_aggregated_skew", "skew", skew,
     "Computes the skewness of the absolute fourier transform spectrum; NaN if its variance is below 0.5."},
    {"fft_aggregated_kurtosis", "kurtosis", kurtosis,
     "Computes the kurtosis (not the excess) of the absolute fourier transform spectrum; NaN if its\nvariance is below 0.5."},
};

}  // namespace

void define_spectral_moments(const Calculators& calculators) {
    calculators.module.def({
        .name = "_fft_aggregated",
        .parameters = {"x", "type"},
        .doc = blank_help,
        .body = [](Object x, Object type) {
            const Object spectrum = np("abs")(np("fft.rfft")(x));
            for (const Moment& moment : moments) {
                if (type == moment.type) return moment.compute(spectrum);
            }
            // Reached only if no row has this type; the unknown type itself becomes the argument
            // of the error.
            raise("KeyError", type);
        },
    });
    for (const Moment& moment : moments) {
        calculators.add({
            .name = moment.name,
            .summary = moment.summary,
            .body = [type = moment.type](Object x) { return global("_fft_aggregated")(x, type); },
        });
    }
}

}  // namespace velbrin
