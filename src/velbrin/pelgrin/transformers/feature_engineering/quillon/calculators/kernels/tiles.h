// Statistics of consecutive tiles of equal width, each rounded as NumPy's own would be.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace velbrin::kernels {

// The sum of `term(value)` in NumPy's order: halves down to blocks of 128, each block in eight lanes.
template <class T, class Term>
double pairwise_sum(std::span<const T> values, Term term) {
    constexpr std::size_t lanes = 8, block = 128;
    if (values.size() > block) {
        const std::size_t half = values.size() / 2 / lanes * lanes;
        return pairwise_sum(values.first(half), term) + pairwise_sum(values.subspan(half), term);
    }
    const std::size_t in_lanes = values.size() / lanes * lanes;
    std::array<double, lanes> lane{};
    for (std::size_t i = 0; i < in_lanes; ++i) lane[i % lanes] += term(values[i]);
    double sum = ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
    for (T value : values.subspan(in_lanes)) sum += term(value);
    return sum;
}

template <class T>
double mean(std::span<const T> values) {
    return pairwise_sum(values, [](double value) { return value; }) / static_cast<double>(values.size());
}

template <class T>
double sample_variance(std::span<const T> values) {
    const auto square = [centre = mean(values)](double value) { return (value - centre) * (value - centre); };
    return pairwise_sum(values, square) / static_cast<double>(values.size() - 1);
}

// The values left over after the last whole tile are not used.
template <class T, class Statistic>
std::vector<double> per_tile(std::span<const T> values, std::size_t width, Statistic statistic) {
    std::vector<double> results(width == 0 ? 0 : values.size() / width);
    for (std::size_t i = 0; i < results.size(); ++i) results[i] = statistic(values.subspan(i * width, width));
    return results;
}

}  // namespace velbrin::kernels
