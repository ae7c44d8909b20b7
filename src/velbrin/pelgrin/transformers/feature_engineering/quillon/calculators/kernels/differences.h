// Differences as doubles, rounded once. Those of integers neither wrap around nor lose the low digits that
// converting each side first would.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velbrin::kernels {

inline double difference(double a, double b) { return a - b; }

inline double difference(std::int64_t a, std::int64_t b) {
    std::int64_t exact = 0;
    if (!__builtin_sub_overflow(a, b, &exact)) return static_cast<double>(exact);
    const auto wrapped = static_cast<std::uint64_t>(exact);
    return a > b ? static_cast<double>(wrapped) : -static_cast<double>(-wrapped);
}

// The step from each value to the next.
template <class T>
std::vector<double> steps(std::span<const T> values) {
    std::vector<double> result;
    result.reserve(values.size());
    for (std::size_t i = 1; i < values.size(); ++i) result.push_back(difference(values[i], values[i - 1]));
    return result;
}

}  // namespace velbrin::kernels
