// Sums taken one value at a time, from the first to the last.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace velbrin::kernels {

template <class T, class Term>
double sum_of(std::span<const T> values, Term term) {
    double sum = 0;
    for (double value : values) sum += term(value);
    return sum;
}

template <class T>
double sum_of_squares(std::span<const T> values) {
    return sum_of(values, [](double value) { return value * value; });
}

// Nothing if the sum does not fit in 64 bits.
inline std::optional<std::int64_t> exact_sum_of_squares(std::span<const std::int64_t> values) {
    std::int64_t sum = 0, square = 0;
    for (std::int64_t value : values) {
        if (__builtin_mul_overflow(value, value, &square) || __builtin_add_overflow(sum, square, &sum))
            return {};
    }
    return sum;
}

// The sum of ((value - mean) / deviation)^4. The wider type rounds each power as `pow` would, at a fraction
// of its cost.
template <class T>
double sum_of_fourth_powers(std::span<const T> values, double mean, double deviation) {
    return sum_of(values, [=](double value) {
        const long double score = (value - mean) / deviation, square = score * score;
        return static_cast<double>(square * square);
    });
}

template <class T>
double sum_of_magnitudes(std::span<const T> values) {
    return sum_of(values, [](double value) { return std::abs(value); });
}

// The first position at which the running sum of the magnitudes is at least that share of `total`.
template <class T>
std::optional<std::size_t> position_of_share(std::span<const T> values, double total, double share) {
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += std::abs(static_cast<double>(values[i]));
        if (sum / total >= share) return i;
    }
    return {};
}

}  // namespace velbrin::kernels
