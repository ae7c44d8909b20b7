// Template matching. A template is a window of neighbouring values, and two of them match when no pair of
// corresponding values differs by more than a tolerance.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "differences.h"

namespace velbrin::kernels {

// `<` and `==`, each reporting one unit of work to `progress`.
template <class Progress>
auto counted_less(Progress& progress) {
    return [&progress](const auto& a, const auto& b) {
        progress(1);
        return a < b;
    };
}

template <class Progress>
auto counted_equal(Progress& progress) {
    return [&progress](const auto& a, const auto& b) {
        progress(1);
        return a == b;
    };
}

// The steps of a binary search, or of a walk up or down a Fenwick tree, over `size` entries.
inline std::size_t search_steps(std::size_t size) { return static_cast<std::size_t>(std::bit_width(size)); }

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
    template <class Progress>
    SortedTemplates(std::span<const T> values, std::size_t length, Progress& progress) {
        std::vector<std::pair<T, std::size_t>> order;
        for (std::size_t i = 0; i + length <= values.size(); ++i) {
            if (const T value = values[i]; !std::isnan(value)) order.emplace_back(value, i);
            progress(1);
        }
        std::ranges::sort(order, counted_less(progress));
        for (const auto& [value, i] : order) {
            start.push_back(i);
            first.push_back(value);
            second.push_back(length > 1 ? values[i + 1] : 0);
            progress(1);
        }
    }
};

// Compares the templates pair by pair among those whose first values are near, so that ties cost the square
// of their number.
template <class T, class Progress>
std::vector<double> shares_by_pairs(std::span<const T> values, std::size_t length, double tolerance,
                                    Progress& progress) {
    const SortedTemplates<T> sorted(values, length, progress);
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
        progress(1);
    }
    return shares;
}

// A range of ranks, the last one left out.
struct Ranks {
    std::size_t begin = 0, end = 0;
};

// The distinct values in ascending order. NaN has no place among them, and takes the rank after the last.
template <class T>
struct Levels {
    std::vector<T> values;

    template <class Progress>
    Levels(std::span<const T> series, Progress& progress) {
        for (T value : series) {
            if (!std::isnan(value)) values.push_back(value);
            progress(1);
        }
        std::ranges::sort(values, counted_less(progress));
        const auto repeated = std::ranges::unique(values, counted_equal(progress));
        values.erase(repeated.begin(), repeated.end());
    }

    std::size_t nan_rank() const { return values.size(); }

    // The work of `rank`, and each of `near` and `not_far` costs two of it.
    std::size_t search_cost() const { return search_steps(values.size()); }

    std::size_t rank(T value) const {
        if (std::isnan(value)) return nan_rank();
        return static_cast<std::size_t>(std::ranges::lower_bound(values, value) - values.begin());
    }

    // The ranks of the values within `tolerance` of the one at rank `at`. An infinity less itself is NaN, so
    // it matches only the other values, and those only at an infinite tolerance.
    Ranks near(std::size_t at, double tolerance) const {
        const T value = values[at];
        if (std::isinf(value)) {
            if (!std::isinf(tolerance)) return {};
            return value > 0 ? Ranks{0, at} : Ranks{at + 1, values.size()};
        }
        const auto close = [&](T other) { return std::abs(difference(value, other)) <= tolerance; };
        const auto begin = values.begin(), middle = begin + static_cast<std::ptrdiff_t>(at);
        const auto first = std::partition_point(begin, middle, [&](T other) { return !close(other); });
        const auto last = std::partition_point(middle, values.end(), close);
        return {static_cast<std::size_t>(first - begin), static_cast<std::size_t>(last - begin)};
    }

    // The ranks, NaN's included, of the values whose difference from the one at rank `at` is not known to
    // exceed `tolerance`: a NaN difference is overlooked, as it is past the first value of a template.
    std::array<Ranks, 2> not_far(std::size_t at, double tolerance) const {
        const Ranks nan{nan_rank(), nan_rank() + 1};
        if (at == nan_rank()) return {Ranks{0, nan.end}, Ranks{}};
        Ranks close = near(at, tolerance);
        if (std::isinf(values[at]))
            close = std::isinf(tolerance) ? Ranks{0, values.size()} : Ranks{at, at + 1};
        if (close.end == nan.begin) return {Ranks{close.begin, nan.end}, Ranks{}};
        return {close, nan};
    }
};

// The positions of `keys` grouped by key, each key below `size`.
class Groups {
public:
    template <class Progress>
    Groups(std::span<const std::size_t> keys, std::size_t size, Progress& progress)
        : first_(size + 1), positions_(keys.size()) {
        for (std::size_t key : keys) {
            ++first_[key + 1];
            progress(1);
        }
        for (std::size_t key = 0; key < size; ++key) {
            first_[key + 1] += first_[key];
            progress(1);
        }
        std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            positions_[next[keys[i]]++] = i;
            progress(1);
        }
    }

    std::span<const std::size_t> of(std::size_t key) const {
        return std::span(positions_).subspan(first_[key], first_[key + 1] - first_[key]);
    }

private:
    std::vector<std::size_t> first_, positions_;
};

// Counts of marked ranks, by prefix.
class Fenwick {
public:
    explicit Fenwick(std::size_t size) : tree_(size + 1) {}

    // The work of `mark`, and `marked` costs two of it.
    std::size_t step_cost() const { return search_steps(tree_.size()); }

    void mark(std::size_t rank) {
        for (std::size_t i = rank + 1; i < tree_.size(); i += lowest_bit(i)) ++tree_[i];
    }

    std::int64_t marked(Ranks ranks) const { return marked_below(ranks.end) - marked_below(ranks.begin); }

private:
    static std::size_t lowest_bit(std::size_t i) { return i & (~i + 1); }

    std::int64_t marked_below(std::size_t end) const {
        std::int64_t count = 0;
        for (std::size_t i = end; i > 0; i -= lowest_bit(i)) count += tree_[i];
        return count;
    }

    std::vector<std::int64_t> tree_;
};

// Templates of one value: a match is a value within the tolerance, and those lie in one range of ranks.
template <class T, class Progress>
std::vector<std::int64_t> matches_of_values(std::span<const T> values, double tolerance, Progress& progress) {
    const Levels<T> levels(values, progress);
    const std::size_t search = levels.search_cost();
    std::vector<std::int64_t> below(levels.values.size() + 1);
    for (T value : values) {
        if (!std::isnan(value)) ++below[levels.rank(value) + 1];
        progress(search);
    }
    for (std::size_t rank = 1; rank < below.size(); ++rank) {
        below[rank] += below[rank - 1];
        progress(1);
    }
    std::vector<std::int64_t> per_level(levels.values.size());
    for (std::size_t rank = 0; rank < per_level.size(); ++rank) {
        const Ranks near = levels.near(rank, tolerance);
        per_level[rank] = below[near.end] - below[near.begin];
        progress(2 * search);
    }

    std::vector<std::int64_t> matches(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isnan(values[i])) matches[i] = per_level[levels.rank(values[i])];
        progress(search);
    }
    return matches;
}

// Templates of two values: the matches of one are the points (first rank, second rank) of the others that
// lie in up to two rectangles of ranks. Each rectangle is counted as the difference of two prefixes of first
// ranks, in one sweep over them that marks the second ranks in a Fenwick tree.
template <class T, class Progress>
std::vector<std::int64_t> matches_of_pairs(std::span<const T> values, double tolerance, Progress& progress) {
    const Levels<T> levels(values, progress);
    const std::size_t count = values.size() - 1, nan = levels.nan_rank(), search = levels.search_cost();
    std::vector<std::size_t> rank(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        rank[i] = levels.rank(values[i]);
        progress(search);
    }

    // A template that begins with NaN matches none, and no other matches it: it is left in the last group.
    // Filled as they grow: the first touch of a page of memory takes time too, and tens of megabytes of it
    // would take much of a tenth of a second before the next report.
    std::vector<std::size_t> starts, ends;
    std::vector<std::array<Ranks, 2>> seconds;
    starts.reserve(count);
    ends.reserve(count);
    seconds.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Ranks first = rank[i] == nan ? Ranks{nan + 1, nan + 1} : levels.near(rank[i], tolerance);
        starts.push_back(first.begin);
        ends.push_back(first.end);
        seconds.push_back(levels.not_far(rank[i + 1], tolerance));
        progress(4 * search);
    }
    const Groups by_start{starts, nan + 2, progress}, by_end{ends, nan + 2, progress};
    const Groups by_rank{std::span<const std::size_t>(rank).first(count), nan + 1, progress};

    Fenwick marked(nan + 1);
    const std::size_t step = marked.step_cost();
    std::vector<std::int64_t> matches(count);
    const auto in_rectangles = [&](std::size_t i) {
        progress(4 * step);
        return marked.marked(seconds[i][0]) + marked.marked(seconds[i][1]);
    };
    for (std::size_t first = 0; first <= nan; ++first) {
        for (std::size_t i : by_start.of(first)) matches[i] -= in_rectangles(i);
        for (std::size_t i : by_end.of(first)) matches[i] += in_rectangles(i);
        if (first == nan) break;
        for (std::size_t j : by_rank.of(first)) {
            marked.mark(rank[j + 1]);
            progress(step);
        }
    }
    return matches;
}

// For each template of `length` values (from 1 to all), the share of the templates that match it, itself
// included. `progress` is told of the work done, and may throw.
//
// As under Python's `max`, a NaN difference spoils a match in the first position and is overlooked elsewhere.
template <class T, class Progress>
std::vector<double> matching_shares(std::span<const T> values, std::size_t length, double tolerance,
                                    Progress& progress) {
    if (length > 2) return shares_by_pairs(values, length, tolerance, progress);
    const std::vector<std::int64_t> matches = length == 1 ? matches_of_values(values, tolerance, progress)
                                                          : matches_of_pairs(values, tolerance, progress);
    std::vector<double> shares(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        shares[i] = static_cast<double>(matches[i]) / static_cast<double>(shares.size());
    }
    return shares;
}

}  // namespace velbrin::kernels
