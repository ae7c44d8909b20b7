// Stretches of neighbouring values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace velbrin::kernels {

// The length of the longest stretch of neighbours that all satisfy `keep`.
template <class T, class Predicate>
std::int64_t longest_run(std::span<const T> values, Predicate keep) {
    std::int64_t longest = 0, current = 0;
    for (T value : values) {
        current = keep(value) ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

// The length of the longest stretch of equal neighbours. NaN equals nothing, and so stands alone.
template <class T>
std::int64_t longest_constant_run(std::span<const T> values) {
    std::int64_t longest = 0, current = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        current = i > 0 && values[i] == values[i - 1] ? current + 1 : 1;
        longest = std::max(longest, current);
    }
    return longest;
}

// How many windows of `width` neighbours, one or more, hold only values that satisfy `keep`.
template <class T, class Predicate>
std::int64_t full_windows(std::span<const T> values, std::int64_t width, Predicate keep) {
    std::int64_t count = 0, current = 0;
    for (T value : values) {
        current = keep(value) ? current + 1 : 0;
        count += current >= width;
    }
    return count;
}

// How many neighbours lie on different sides of the midline. A value on the line is below it.
template <class T>
std::int64_t crossings(std::span<const T> values, double midline) {
    std::int64_t count = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        count += (values[i - 1] <= midline) != (values[i] <= midline);
    }
    return count;
}

}  // namespace velbrin::kernels
