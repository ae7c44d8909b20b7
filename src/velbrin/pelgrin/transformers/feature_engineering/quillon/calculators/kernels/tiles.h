// Statistics of consecutive tiles of equal width, each rounded as NumPy's own would be.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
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

// NumPy sums a long array in blocks of its buffer size, one block after the other, where it converts the
// values on the way, and in older releases everywhere. A block of 0 values is the whole array.
struct SumBlocks {
    std::size_t converted = 0, doubles = 0;

    template <class T>
    std::size_t of() const {
        return std::is_same_v<T, double> ? doubles : converted;
    }
};

template <class T, class Term>
double blockwise_sum(std::span<const T> values, Term term, std::size_t block) {
    if (block == 0 || values.size() <= block) return pairwise_sum(values, term);
    double sum = 0;
    for (std::size_t start = 0; start < values.size(); start += block) {
        sum += pairwise_sum(values.subspan(start, std::min(block, values.size() - start)), term);
    }
    return sum;
}

template <class T>
double mean(std::span<const T> values, const SumBlocks& blocks) {
    const auto value = [](double value) { return value; };
    return blockwise_sum(values, value, blocks.of<T>()) / static_cast<double>(values.size());
}

// The squares are summed as the array of doubles that NumPy makes of them.
template <class T>
double sample_variance(std::span<const T> values, const SumBlocks& blocks) {
    const auto square = [centre = mean(values, blocks)](double value) {
        return (value - centre) * (value - centre);
    };
    return blockwise_sum(values, square, blocks.doubles) / static_cast<double>(values.size() - 1);
}

// The values left over after the last whole tile are not used.
template <class T, class Statistic>
std::vector<double> per_tile(std::span<const T> values, std::size_t width, Statistic statistic) {
    std::vector<double> results(width == 0 ? 0 : values.size() / width);
    for (std::size_t i = 0; i < results.size(); ++i) results[i] = statistic(values.subspan(i * width, width));
    return results;
}

}  // namespace velbrin::kernels
