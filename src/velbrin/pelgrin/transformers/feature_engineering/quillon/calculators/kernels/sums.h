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

// The sum of ((value - mean) / deviation)^4. NumPy's `z**4` is the C library's `pow`, rounded once; squaring
// the square, even in a wider type, rounds differently now and then.
template <class T>
double sum_of_fourth_powers(std::span<const T> values, double mean, double deviation) {
    return sum_of(values, [=](double value) { return std::pow((value - mean) / deviation, 4.0); });
}

// The magnitudes and their running sums as Python's `sum` and NumPy's `cumsum` take them: in doubles for
// floats, and exactly for integers, where doubles would lose digits past 2**53.
inline double magnitude(double value) { return std::abs(value); }

// 64 bits more than any magnitude needs, so that no sum of them wraps around.
__extension__ typedef unsigned __int128 ExactSum;

inline ExactSum magnitude(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? ~bits + 1 : bits;
}

template <class T>
auto sum_of_magnitudes(std::span<const T> values) {
    decltype(magnitude(T{})) sum = 0;
    for (T value : values) sum += magnitude(value);
    return sum;
}

// The first position at which the running sum of the magnitudes is at least that share of `total`. Each
// running sum and the total are doubles when they are divided, as in NumPy.
template <class T, class Sum>
std::optional<std::size_t> position_of_share(std::span<const T> values, Sum total, double share) {
    Sum sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += magnitude(values[i]);
        if (static_cast<double>(sum) / static_cast<double>(total) >= share) return i;
    }
    return {};
}

}  // namespace velbrin::kernels
