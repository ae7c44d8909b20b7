// One summary statistic of the values, whatever their order.
#include "counts.h"
#include "families.h"

namespace velbrin {
namespace {

constexpr const char* aggregates_help = "if True, then NaN are ignored and aggregates\nare calculated.";

struct Aggregate {
    Name name;
    const char* summary;
    // Name of the NumPy function that does the work, which may differ from the calculator's own
    // name, as `var` does from `variance`.
    Name routine;
    // 1 unless a row says otherwise. `sum_values` sets 0, because an empty sum is well defined,
    // whereas NumPy's `min` and `max` raise an error on an empty array.
    Py_ssize_t min_length = 1;
};

// `std` and `var` run with NumPy's default and divide by n, not by n - 1: [1, 3] has a variance of
// 1.
constexpr Aggregate aggregates[] = {
    {"mean", "Computes mean of an array.", "mean"},
    {"sum_values", "Computes sum of an array.", "sum", 0},
    {"minimum", "Computes min element of an array.", "min"},
    {"maximum", "Computes maximum element of an array.", "max"},
    {"median", "Computes median of an array.", "median"},
    {"std", "Computes std of an array.", "std"},
    {"variance", "Computes variance of an array.", "var"},
};

}  // namespace

void define_statistics(const Calculators& calculators) {
    // Each lambda keeps its own copy of the routine's name and looks the function up when it is
    // called.
    for (const Aggregate& aggregate : aggregates) {
        calculators.add({
            .name = aggregate.name,
            .summary = aggregate.summary,
            .ignore_nan_help = aggregates_help,
            .min_length = aggregate.min_length,
            .body = [routine = aggregate.routine](Object x) { return np(routine)(x); },
        });
    }
    calculators.add({
        .name = "count",
        .summary = "Computes length of an array, count on number of elements.",
        .returns = "integer.",
        .min_length = 0,
        .body = [](Object x) { return global("len")(x); },
    });
    // Takes the series alone, without an `ignore_nan`: dropping the NaN beforehand would leave
    // nothing to count. The check of the dimensions is therefore done in the body.
    calculators.add({
        .name = "count_nan",
        .summary = "Computes number of nans in an array.",
        .series_help = "array of numbers.        ",
        .returns = "integer.",
        .input = Input::series_alone,
        .body = [](Object x) {
            x = global("check_single_dimensional_array")(x);
            return len(x[np("isnan")(x)]);
        },
    });
    calculators.add({
        .name = "sum_log_values",
        .summary = "Computes the sum of the natural logarithms of the values that are not zero.",
        .min_length = 0,
        .body = [](Object x) {
            // The logarithm of 0 is minus infinity and would swamp the sum, so zeros are removed
            // first: [0, 2, 4] gives ln 8, about 2.08. Negative values stay in, and their NaN
            // logarithm makes the whole sum NaN.
            x = global("remove_zero_single_dimensional_array")(x);
            // Covers both an empty series and one of zeros only.
            return len(x) < 1 ? 0 : np("sum")(np("log")(x));
        },
    });
    calculators.add({
        .name = "geometric_mean",
        .summary = "Computes the geometric mean.",
        .body = [](Object x) { return global("gmean")(x); },
    });
    // SciPy rounds the number of values to cut at each end down: at 0.1, 15 values lose one at
    // each end, and fewer than 10 lose none, which leaves the plain mean. A share of 0.5 or more
    // cuts everything and raises a ValueError.
    calculators.add({
        .name = "trimmed_mean",
        .summary = "Computes the mean without the lowest and the highest values.",
        .options =
            {{"n", 0.1, "n (float, optional): share of the values left out at each end. Default 0.1."}},
        .body = [](Object x, Object n) { return global("trim_mean")(x, n); },
    });
    calculators.add({
        .name = "histogram_mode",
        .summary = "Computes the centre of the fullest bin of a histogram, or the mean centre of several.",
        .options =
            {{"num_bins", "auto",
              "num_bins (integer or string, optional): bins of numpy.histogram. Default \"auto\"."}},
        .body = [](Object x, Object num_bins) {
            limit_bins(num_bins, x);
            const auto [counts, edges] = unpack<2>(np("histogram")(x, kw("bins", num_bins)));
            // There is one edge more than there are bins. Pairing each left edge with its right
            // one and averaging along axis 0 gives a centre for each bin: edges 0, 2, 4, 6 give 1,
            // 3, 5. Without the axis all edges would collapse into one number.
            const Object centres = np("mean")(list({edges.slice(0, -1), edges.slice(1, {})}), kw("axis", 0));
            // Bins that tie for the highest count are averaged, so the result may lie in a bin
            // that is not full at all: counts of 2, 0, 2 over the centres 1, 3, 5 give 3.
            return np("mean")(centres[counts == np("max")(counts)]);
        },
    });
}

}  // namespace velbrin
