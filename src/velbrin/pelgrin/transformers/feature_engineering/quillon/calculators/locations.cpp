// Where in the series its extremes and its mass lie, as a fraction of its length.
#include "families.h"
#include "kernels/sums.h"

namespace velbrin {
namespace {

// The index counts from 0, so the result runs from 0 to just below 1: a maximum at index 2 of 5
// values gives 0.4. Among equal extremes NumPy reports the first.
Object first_location(const Object& x, Name extreme) { return np(extreme)(x) / len(x); }

Object last_location(const Object& x, Name extreme) {
    // The first hit in the reversed series is the last in the original. The result is the end of
    // that position, not its start: index 3 of 5 is index 1 reversed, and 1 - 1/5 = 0.8. An
    // extreme in last place gives 1.
    return 1.0 - first_location(x.slice({}, {}, -1), extreme);
}

// A share that is never reached gives the first position.
template <class T>
Object location_of_mass(std::span<const T> values, const Object& share) {
    const auto total = kernels::sum_of_magnitudes(values);
    // Covers the empty series as well as one of zeros, and keeps the shares below from being 0/0.
    // A NaN total passes, reaches no share, and so ends at the first position.
    if (total == 0) return not_a_number;
    // For the values 1, 1, 2 and a share of 0.5, the running sums over the total are 0.25 and 0.5,
    // so position 1 is found and the result is 2/3.
    const std::size_t position = kernels::position_of_share(values, total, as_double(share)).value_or(0);
    return to_scalar(static_cast<double>(position + 1) / static_cast<double>(values.size()));
}

struct Location {
    Name name;
    const char* summary;
    Object (*locate)(const Object&, Name);
    Name extreme;
};

constexpr Location locations[] = {
    {"last_location_of_maximum", "Computes last location of maximum.", last_location, "argmax"},
    {"last_location_of_minimum", "Computes last location of minimum.", last_location, "argmin"},
    {"first_location_of_maximum", "Computes first location of maximum.", first_location, "argmax"},
    {"first_location_of_minimum", "    Computes first location of minimum.", first_location, "argmin"},
};

}  // namespace

void define_locations(const Calculators& calculators) {
    for (const Location& location : locations) {
        calculators.add({
            .name = location.name,
            .summary = location.summary,
            .body = [location](Object x) { return location.locate(x, location.extreme); },
        });
    }
    calculators.add({
        .name = "index_mass_quantile",
        .summary =
            "Computes the relative position at which the running sum of the absolute values reaches the\n"
            "share q of their total.",
        .options = {{"q", 0.5, "q (float, optional): share of the total. Default 0.5."}},
        .body = [](Object x, Object q) {
            return with_values(x, [&](auto values) { return location_of_mass(values, q); });
        },
    });
}

}  // namespace velbrin
