// The series cut into consecutive pieces.
#include "counts.h"
#include "families.h"
#include "kernels/sums.h"
#include "kernels/tiles.h"
#include "releases.h"

namespace velbrin {
namespace {

// Applies `statistic` to each tile in compiled code, and leaves only the variance of the results
// to NumPy. The statistic takes a tile and the block sizes for its sums, and has to accept tiles
// of doubles and of 64-bit integers.
template <class Statistic>
Object variance_across_tiles(const Object& x, const Object& width, Statistic statistic) {
    // A sample variance divides by the number of tiles less one, so at least two full tiles are
    // needed: 5 values with a width of 3 give 0. The width must also be known to be positive
    // before it is used as a tile size.
    if (len(x) < 2 * width || width <= 0) return 0;
    const std::size_t tile = as_count(width);
    const std::size_t buffer = as_count(np("getbufsize")());
    // The grouping of a sum decides its rounding. The kernels therefore get NumPy's buffer size,
    // for doubles only where `settle_releases` found that the installed NumPy adds them in blocks.
    const kernels::SumBlocks blocks{.converted = buffer, .doubles = double_sums_in_blocks() ? buffer : 0};
    const auto results = with_values(x, [&](auto values) {
        return kernels::per_tile(values, tile, [&](auto tile) { return statistic(tile, blocks); });
    });
    return np("var")(to_array(results), kw("ddof", 1));
}

// The number of segments is their length too. Those beyond the end of the series are NaN.
Object piecewise(const Object& x, const Object& n_segments, Name aggregate) {
    // Returns a single number here, not an array, so callers have to cope with both.
    if (len(x) < n_segments) return np(aggregate)(x);
    const Py_ssize_t count = std::clamp<Py_ssize_t>(as_count(n_segments), 0, len(x));
    const Object results = np("full")(count, not_a_number);
    // Segment i covers the values from i * count up to (i + 1) * count. With count 3, 10 values
    // give 0-2, 3-5 and 6-8 and leave the last one out; 7 values give a last segment of one; with
    // 4 values the third would start at 6, so the loop stops and its NaN stays. Stopping there
    // also avoids aggregating an empty slice, on which NumPy warns.
    for (Py_ssize_t i = 0; i < count && i * count < len(x); ++i) {
        results.set_item(i, np(aggregate)(x.slice(i * count, (i + 1) * count)));
    }
    return results;
}

// The element type of the series picks the overload. Squares of doubles are never summed as
// integers, so `total_energy` then uses the energies it was given.
bool squares_sum_in_integers(std::span<const double>) { return false; }

bool squares_sum_in_integers(std::span<const std::int64_t> values) {
    return kernels::exact_sum_of_squares(values).has_value();
}

// NumPy's sum of the squares, in the series' own type: for integers exact, as long as it fits in 64 bits.
// Beyond that NumPy's would wrap around, and the squares are summed as the doubles in `energies`.
Object total_energy(const Object& x, const Object& energies) {
    const bool exact = with_values(x, [](auto values) { return squares_sum_in_integers(values); });
    return np("sum")(exact ? pow(x, 2) : energies);
}

// `array_split(x, sections)[focus]`, without making the empty chunks that follow the last value.
Object chunk(const Object& x, const Object& sections, const Object& focus) {
    // Limiting the sections to the length gives each chunk at least one value. The first chunks
    // take the remainder: 10 values in 3 sections are split into 4, 3 and 3.
    const Object chunks = np("array_split")(x, std::min(as_count(sections), len(x)));
    // Indexing a Python range resolves a negative focus against the requested sections, not
    // against the fewer chunks that were made: -1 of 10 is 9. With only 4 values there is no chunk
    // 9, so an empty slice is returned, whose energy sums to 0. A focus below -sections raises an
    // IndexError.
    const Object index = global("range")(sections)[focus];
    return index < len(chunks) ? chunks[index] : x.slice(0, 0);
}

}  // namespace

void define_segments(const Calculators& calculators) {
    const Option n_segments{
        "n_segments", 3,
        "n_segments (integer, optional): number of segments, and the length of each. Default 3."
    };

    calculators.add({
        .name = "lumpiness",
        .summary = "Computes the sample variance of the sample variances of consecutive tiles.",
        .options = {{"width", 2, "width (integer, optional): number of values in a tile. Default 2."}},
        .body = [](Object x, Object width) {
            return variance_across_tiles(x, width, [](auto tile, const auto& blocks) {
                return kernels::sample_variance(tile, blocks);
            });
        },
    });
    calculators.add({
        .name = "stability",
        .summary = "Computes the sample variance of the means of consecutive tiles.",
        .options = {{"width", 1, "width (integer, optional): number of values in a tile. Default 1."}},
        .body = [](Object x, Object width) {
            // With the default width of 1 the means are the values themselves, so the result is
            // the sample variance of the series.
            return variance_across_tiles(
                x, width, [](auto tile, const auto& blocks) { return kernels::mean(tile, blocks); });
        },
    });
    calculators.add({
        .name = "piecewise_aggregate_mean",
        .summary = "Computes the means of the first n_segments segments. Later values are not used.",
        .options = {n_segments},
        .returns = "numpy array; the mean of the series if it has fewer than n_segments values.",
        .body = [](Object x, Object n_segments) { return piecewise(x, n_segments, "mean"); },
    });
    calculators.add({
        .name = "piecewise_aggregate_median",
        .summary = "Computes the medians of the first n_segments segments. Later values are not used.",
        .options = {n_segments},
        .returns = "numpy array; the median of the series if it has fewer than n_segments values.",
        .body = [](Object x, Object n_segments) { return piecewise(x, n_segments, "median"); },
    });
    calculators.add({
        .name = "energy_ratio_by_chunks",
        .summary = "Computes energy ratio by chunks.",
        .options =
            {{"num_segments", 10, "num_segments (integer) : integer. Default 10."},
             {"segment_focus", 1, "segment_focus (integer) : integer. Default 1."}},
        .body = [](Object x, Object num_segments, Object segment_focus) -> Object {
            // The values become floats before they are squared, since squares of large integers
            // would wrap around. The chunk is always summed from these floats; only the total may
            // be an exact integer.
            const Object energies = pow(as_floats(x), 2), total = total_energy(x, energies);
            // Covers a focus past the last section and a count of sections that cannot be split
            // into. A negative focus passes and counts from the end, as in Python.
            if (segment_focus >= num_segments || num_segments <= 0) return not_a_number;
            return np("sum")(chunk(energies, global("int")(num_segments), segment_focus)) / total;
        },
    });
}

}  // namespace velbrin
