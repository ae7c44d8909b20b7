// How often values repeat.
#include "families.h"

namespace velbrin {
namespace {

// The two arrays run in parallel: the distinct values in ascending order, and at the same index
// how often each occurs.
std::array<Object, 2> distinct_values_and_counts(const Object& x) {
    return unpack<2>(np("unique")(x, kw("return_counts", true)));
}

// Wrapping the first length in an Object makes this Python's true division. Two C++ integers would
// be divided without remainder, and 3 distinct values out of 4 would give 0 instead of 0.75.
Object distinct_share(const Object& x) { return Object(len(np("unique")(x))) / len(x); }

// If the series holds a NaN, its extreme is NaN too, which equals nothing, so the result is 0.
Object repeats(const Object& x, Name extreme) { return global("int")(np("sum")(x == np(extreme)(x)) >= 2); }

}  // namespace

void define_reoccurrences(const Calculators& calculators) {
    calculators.add({
        .name = "percentage_of_reoccurring_datapoints_to_all_datapoints",
        .summary = "Computes the percentage of unique values, that are present more than once.",
        .too_short = 0,
        .body = [](Object x) {
            const auto [values, counts] = distinct_values_and_counts(x);
            // Divides by the number of distinct values, not by the length: [1, 1, 2, 3] has one
            // repeated value among three, which gives 1 / 3.
            return np("sum")(counts > 1) / static_cast<double>(len(counts));
        },
    });
    calculators.add({
        .name = "percentage_of_reoccurring_values_to_all_values",
        .summary = "Computes percentage of recurring values.",
        .too_short = 0,
        .body = [](Object x) {
            const Object counts = global("pd.Series")(x).call("value_counts");
            // Adds up the occurrences of the repeated values and divides by the length: [1, 1, 2,
            // 3] gives 2 / 4 = 0.5. `value_counts` leaves NaN out, whereas the length still
            // includes it.
            return counts[counts > 1].call("sum") / len(x);
        },
    });
    calculators.add({
        .name = "sum_of_reoccurring_values",
        .summary = "Computes the sum of all values, that are present more than once.",
        .too_short = 0,
        .body = [](Object x) {
            const auto [values, counts] = distinct_values_and_counts(x);
            // The mask acts as a factor of 0 or 1, so each repeated value is added once: [1, 1, 2,
            // 2, 3] gives 1 + 2 = 3.
            return np("sum")((counts > 1) * values);
        },
    });
    calculators.add({
        .name = "sum_of_reoccurring_data_points",
        .summary = "Computes the sum of all values, that are present more than once.",
        .too_short = 0,
        .body = [](Object x) {
            const auto [values, counts] = distinct_values_and_counts(x);
            // The extra factor `counts` adds a repeated value as often as it occurs: [1, 1, 2, 2,
            // 3] gives 2 * 1 + 2 * 2 = 6, against 3 in `sum_of_reoccurring_values`.
            return np("sum")((counts > 1) * counts * values);
        },
    });
    calculators.add({
        .name = "ratio_unique_value_number_to_time_series_length",
        .summary = "Computes a factor which is 1 if all values occur only once,\n"
                   "and below one if this is not the case.",
        .too_short = 0,
        .body = [](Object x) { return distinct_share(x); },
    });
    calculators.add({
        .name = "unique_prop",
        .summary = "Computes the number of distinct values, over the length.",
        .body = [](Object x) { return distinct_share(x); },
    });
    calculators.add({
        .name = "has_duplicate",
        .summary = "Computes 1 if any value occurs more than once, else 0.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) { return int{len(np("unique")(x)) != len(x)}; },
    });
    calculators.add({
        .name = "has_duplicate_max",
        .summary = "Computes 1 if the maximum occurs more than once, else 0.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) { return repeats(x, "max"); },
    });
    calculators.add({
        .name = "has_duplicate_min",
        .summary = "Computes 1 if the minimum occurs more than once, else 0.",
        .returns = "integer.",
        .too_short = 0,
        .body = [](Object x) { return repeats(x, "min"); },
    });
}

}  // namespace velbrin
