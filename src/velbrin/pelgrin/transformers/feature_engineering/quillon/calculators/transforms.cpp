// Calculators that return a series in place of one feature.
#include "counts.h"
#include "families.h"
#include "interruptible.h"
#include "kernels/pointwise.h"

namespace velbrin {
namespace {

constexpr const char* array = "numpy array.";

// Logarithms and their kin are left out of the rules, and to NumPy: on some processors it rounds them
// differently from the C library.
template <class Rule>
Object per_value(const Object& x, Rule rule) {
    // The rule runs in C++ on one value at a time, and the generic lambda lets the compiler build
    // the loop for the value type that with_values hands over. The rule takes and gives a double
    // in the calls below, so integer input is worked on as floating point.
    return to_array(with_values(x, [&](auto values) { return kernels::per_value(values, rule); }));
}

// Levels sit at i / count for i from 0 to count - 1, so the maximum is not a level of its own.
// With quantiles = 4 and the series 0, 1, 2, 3, 4 the levels are 0, 1, 2, 3, and the value 4 falls
// to index 3.
Object quantize(const Object& x, const Object& quantiles) {
    const Py_ssize_t count = as_count(quantiles);
    // A count below 1 would make arange empty and leave no level to choose from.
    if (count < 1) raise("ValueError", "quantiles must be at least 1");
    limit_bins(count, x);
    const ArrayView series(x);
    // pandas skips NaN when it takes quantiles, so a gap in the series does not turn the levels
    // into NaN.
    const ArrayView levels(
        global("pd.Series")(x).call("quantile", np("arange")(count) / count).attr("values"));
    // The series and the levels can differ in value type, as integers against interpolated floats,
    // so std::visit picks the instantiation for the pair.
    const auto nearest = [](auto values, auto levels) {
        Interruptible progress;
        return kernels::nearest_levels(values, levels, progress);
    };
    return to_array(std::visit(nearest, series.values, levels.values));
}

}  // namespace

// The bodies find np, pd, sp, zscore and LEPS by name when they run, not when they are added here.
// Each name added here also stands in the list given to module.arrange in functions.cpp, which
// sets its place among the columns.
void define_transforms(const Calculators& calculators) {
    calculators.add({
        .name = "identity",
        .summary = "Computes a copy of the values as they are, NaN included.",
        .returns = array,
        .input = Input::series_alone,
        .body = [](Object x) { return np("array")(x); },
    });
    calculators.add({
        .name = "cumsum",
        .summary = "Computes the running sums.",
        .returns = array,
        .too_short = 0,
        .body = [](Object x) { return x.call("cumsum", kw("axis", 0)); },
    });
    calculators.add({
        .name = "differencing",
        .summary = "Computes the step from each value to the next.",
        .returns = "numpy array, one shorter than the series.",
        .body = [](Object x) { return np("diff")(x); },
    });
    calculators.add({
        .name = "relative_differencing",
        .summary =
            "Computes each step as a share of the value before it, within -1e8 and 1e8; the first is 0.\n"
            "NaN, and values within LEPS of zero, count as LEPS.",
        .returns = array,
        .body = [](Object x) {
            // The floor keeps the divisor away from zero and the cap bounds what is left: with
            // LEPS at 1e-20, a step from 0 to 5 would come to 5e20 and is cut to 1e8.
            const double floor = as_double(global("LEPS"));
            return to_array(
                with_values(x, [&](auto values) { return kernels::relative_steps(values, floor, 1e8); }));
        },
    });
    // A constant series has a deviation of 0, so its scores are 0 / 0, which is NaN.
    calculators.add({
        .name = "z_score",
        .summary = "Computes each value less the mean, over the population standard deviation.",
        .returns = array,
        .body = [](Object x) { return global("zscore")(x); },
    });
    calculators.add({
        .name = "quantize",
        .summary =
            "Computes for each value the index of the nearest level, level i being the quantile of the\n"
            "series at i / quantiles.",
        .options = {{"quantiles", 50, "quantiles (integer, optional): number of levels. Default 50."}},
        .returns = "numpy array of integers.",
        .body = [](Object x, Object quantiles) { return quantize(x, quantiles); },
    });
    calculators.add({
        .name = "box_cox",
        .summary = "Computes the Box-Cox transform. Values below LEPS, negative ones too, count as LEPS.",
        .options =
            {{"i_lambda", 1,
              "i_lambda (number, optional): exponent; within 0.01 of zero it gives the logarithm.\nDefault 1."}},
        .returns = array,
        .body = [](Object x, Object i_lambda) {
            const double floor = as_double(global("LEPS"));
            // The floor goes in before the logarithm, which would give -inf for 0 and NaN for
            // negatives. NaN fails the comparison and so stays NaN.
            const Object logs = np("log")(per_value(x, [=](double v) { return floor > v ? floor : v; }));
            // exp(logs * i_lambda) is the floored value raised to i_lambda: 9 with 0.5 gives (3 -
            // 1) / 0.5 = 4. Near zero the formula nears 0 / 0, and its limit is the logarithm,
            // which is returned instead.
            return abs(i_lambda) <= 0.01 ? logs : (np("exp")(logs * i_lambda) - 1) / i_lambda;
        },
    });
    calculators.add({
        .name = "logit",
        .summary = "Computes the logit of each value, log(v / (1 - v)).",
        .returns = array,
        .body = [](Object x) { return global("sp.logit")(x); },
    });
    calculators.add({
        .name = "ans_combe",
        .summary = "Computes the Anscombe transform of each value, 2 * sqrt(v + 3/8).",
        .returns = array,
        .body = [](Object x) { return per_value(x, [](double v) { return 2 * std::sqrt(v + 0.375); }); },
    });
    calculators.add({
        .name = "fisher",
        .summary = "Computes the Fisher transform, arctanh, of each value clipped to just within -1 and 1.",
        .returns = array,
        .body = [](Object x) {
            // arctanh is infinite at -1 and 1; the clip keeps results within about -9.56 and 9.56.
            return np("arctanh")(
                per_value(x, [](double v) { return std::clamp(v, 1e-8 - 1.0, 1.0 - 1e-8); }));
        },
    });
}

}  // namespace velbrin
