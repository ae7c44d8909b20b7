// The values far from the centre, and what the series is without them.
#include "counts.h"
#include "families.h"
#include "kernels/runs.h"

namespace velbrin {
namespace {

Object share_of_outlying_windows(const Object& x, const Object& consecutive) {
    // Past this line the series has at least one value and no fewer than `consecutive`, so the
    // number of windows in the final division is at least 1.
    if (len(x) < consecutive || len(x) < 1) return 0;
    const Py_ssize_t width = as_count(consecutive);
    // `full_windows` needs a width of one or more: at 0 it would count every value as a full
    // window.
    if (width < 1) return 0.0;
    const double sigma = as_double(np("std")(x)), mean = as_double(np("mean")(x));
    // Both sides count alike, so a window may mix high and low values. With a NaN in the series
    // the mean and sigma are NaN, both comparisons are false, and the share is 0.
    const auto outside = [=](double value) { return value > mean + 2 * sigma || value < mean - 2 * sigma; };
    const Object count =
        with_values(x, [&](auto values) { return kernels::full_windows(values, width, outside); });
    // Windows overlap, one starting at each position that leaves room. In 42 values with a width
    // of 3 there are 40, and a single run of 4 outlying values fills 2 of them: 0.05.
    return count / (len(x) - width + 1);
}

// `summarise` of the values strictly between two percentiles, or NaN if anything fails.
template <class Summary>
Object without_tails(const Object& x, const Object& percent, Summary summarise) {
    // The percentiles and the summary both run inside the guard, so a percentage that NumPy
    // rejects, such as one above 100, gives NaN too.
    return value_or(not_a_number, {"Exception"}, [&] {
        const Object low = np("percentile")(x, percent), high = np("percentile")(x, 100 - percent);
        // Values equal to a percentile are dropped: of 0 to 100 with 2 percent, 3 to 97 remain.
        // Even at 0 percent the minimum and maximum go, and a constant series keeps nothing.
        return summarise(x[np("logical_and")(x > low, x < high)]);
    });
}

}  // namespace

void define_outliers(const Calculators& calculators) {
    const Option per{"per", 2, "per (number, optional): percentage cut off at each end. Default 2."};

    calculators.add({
        .name = "outlier_segment_count",
        .summary = "Computes the share of the windows whose values are all more than 2 std from the mean.",
        .options = {{"consecutive", 3, "consecutive (integer, optional): length of a window. Default 3."}},
        .min_length = 0,
        .body = [](Object x, Object consecutive) { return share_of_outlying_windows(x, consecutive); },
    });
    calculators.add({
        .name = "mean_outlier_test",
        .summary = "Computes the mean of the values strictly between the percentiles per and 100 - per.",
        .options = {per},
        .body = [](Object x, Object per) {
            return without_tails(x, per, [](const Object& inner) { return np("mean")(inner); });
        },
    });
    calculators.add({
        .name = "std_outlier_test",
        .summary = "Computes the std of the values strictly between the percentiles per and 100 - per,\n"
                   "over the std of all values.",
        .options = {per},
        .body = [](Object x, Object per) {
            // `x` is captured by reference, which holds because the summary is called before
            // `without_tails` returns. The division is done inside it so that its failures become
            // NaN as well.
            return without_tails(x, per, [&](const Object& inner) {
                const Object spread = np("std")(inner);
                return spread / np("std")(x);
            });
        },
    });
    calculators.add({
        .name = "p_left",
        .summary = "Computes the distance from the mean that a share of the values exceeds, in units of std.",
        .options =
            {{"th", 0.1, "th (float, optional): share of the values that lie farther out. Default 0.1."}},
        .body = [](Object x, Object th) {
            // The share beyond is turned into a quantile of the absolute distances: a `th` of 0.1
            // asks for the 0.9 quantile, which about a tenth of the values exceed.
            const Object distance = global("quantile")(global("abs")(x - np("mean")(x)), 1 - th);
            return distance / np("std")(x);
        },
    });
}

}  // namespace velbrin
