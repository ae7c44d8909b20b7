// Template matching. A template is a window of neighbouring values, and two of them match when no pair of
// corresponding values differs by more than a tolerance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "differences.h"

namespace velbrin::kernels {

// How many of the leading pairs of values are not known to differ by more than the tolerance.
template <class T>
std::size_t close_pairs(std::span<const T> a, std::span<const T> b, double tolerance) {
    std::size_t count = 0;
    while (count < a.size() && !(std::abs(difference(a[count], b[count])) > tolerance)) ++count;
    return count;
}

// The templates in the order of their first values, so that those which may match are neighbours. Their first
// two values settle most comparisons, and are copied to lie in that order too.
template <class T>
struct SortedTemplates {
    std::vector<std::size_t> start;
    std::vector<T> first, second;

    // Templates that begin with NaN have no place in the order, and are left out.
    SortedTemplates(std::span<const T> values, std::size_t length) {
        std::vector<std::pair<T, std::size_t>> order;
        for (std::size_t i = 0; i + length <= values.size(); ++i) {
            if (const T value = values[i]; !std::isnan(value)) order.emplace_back(value, i);
        }
        std::ranges::sort(order);
        for (const auto& [value, i] : order) {
            start.push_back(i);
            first.push_back(value);
            second.push_back(length > 1 ? values[i + 1] : 0);
        }
    }
};

// For each template of `length` values (from 1 to all), the share of the templates that match it, itself
// included. `progress` is told of the comparisons made, and may throw.
//
// As under Python's `max`, a NaN difference spoils a match in the first position and is overlooked elsewhere.
template <class T, class Progress>
std::vector<double> matching_shares(std::span<const T> values, std::size_t length, double tolerance,
                                    Progress& progress) {
    const SortedTemplates<T> sorted(values, length);
    const std::vector<T>&first = sorted.first, &second = sorted.second;
    const auto rest_matches = [&](std::size_t i, std::size_t j) {
        const auto rest = [&](std::size_t k) { return values.subspan(sorted.start[k] + 2, length - 2); };
        const std::size_t close = close_pairs(rest(i), rest(j), tolerance);
        progress(close);
        return close == length - 2;
    };

    std::vector<std::int64_t> matches(first.size());
    for (std::size_t i = 0, end = 0; i < first.size(); ++i) {
        end = std::max(end, i);
        while (end < first.size() && !(difference(first[end], first[i]) > tolerance)) ++end;
        std::int64_t found = 0;
        for (std::size_t j = i; j < end; ++j) {
            bool match = (difference(first[j], first[i]) <= tolerance) &
                         !(std::abs(difference(second[j], second[i])) > tolerance);
            if (length > 2 && match) match = rest_matches(i, j);
            found += match;
            matches[j] += match & (j > i);
        }
        matches[i] += found;
        progress(end - i);
    }

    std::vector<double> shares(values.size() - length + 1);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        shares[sorted.start[i]] = static_cast<double>(matches[i]) / static_cast<double>(shares.size());
    }
    return shares;
}

}  // namespace velbrin::kernels
