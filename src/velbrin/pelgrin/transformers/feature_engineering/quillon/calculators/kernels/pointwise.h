// Series with one entry for each value of another.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace velbrin::kernels {

template <class T, class Rule>
std::vector<double> per_value(std::span<const T> values, Rule rule) {
    std::vector<double> results(values.size());
    std::ranges::transform(values, results.begin(), rule);
    return results;
}

// Each step as a share of the value before it, within `limit` either way; the first entry is 0. NaN, and
// values no larger in magnitude than `floor`, count as `floor`.
template <class T>
std::vector<double> relative_steps(std::span<const T> values, double floor, double limit) {
    const auto floored = [floor](double value) { return std::abs(value) > floor ? value : floor; };
    std::vector<double> results(values.size());
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double previous = floored(values[i - 1]);
        results[i] = std::clamp((floored(values[i]) - previous) / previous, -limit, limit);
    }
    return results;
}

// The index of the level nearest to each value, the lowest among equals. Bisection would not do: the
// quantiles of a series with infinite values hold NaN. `progress` is told of the comparisons made.
template <class T, class Level, class Progress>
std::vector<std::int64_t> nearest_levels(std::span<const T> values, std::span<const Level> levels,
                                         Progress& progress) {
    std::vector<std::int64_t> nearest(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = static_cast<double>(values[i]);
        double least = 0;
        for (std::int64_t index = 0; index < std::ssize(levels); ++index) {
            const double distance = std::abs(levels[index] - value);
            if (index == 0 || distance < least) {
                least = distance;
                nearest[i] = index;
            }
        }
        progress(levels.size());
    }
    return nearest;
}

}  // namespace velbrin::kernels
