// The drift of a Langevin model: the mean step from each level, as a polynomial in the level.
#include "counts.h"
#include "families.h"

namespace velbrin {
namespace {

// The roots take a square matrix of the order's size, and the cube of it in time.
constexpr int highest_order = 1000;

// The coefficients, highest power first, or a list of NaN if the levels cannot be binned or fitted.
Object fit_drift(const Object& x, const Object& order, const Object& bins) {
    if (global("__debug__") && !(order > 0)) {
        raise("AssertionError",
              Object("Order of polynomial need to be positive integer, found {}").call("format", order));
    }
    if (order > highest_order) raise("ValueError", "m must be at most " + std::to_string(highest_order));
    const auto unknown = [&] { return list({not_a_number}) * (order + 1); };

    const Object steps =
        global("pd.DataFrame")(dict({{"signal", x.slice({}, -1)}, {"delta", np("diff")(x)}}));
    // With no value to bin, `qcut` raises IndexError in some releases.
    if (!steps["signal"].call("count")) return unknown();
    const Object quantiles = value_or({}, {"ValueError"}, [&] {
        limit_bins(bins, x);
        return global("pd.qcut")(steps["signal"], bins);
    });
    if (quantiles.is_none()) return unknown();
    steps.set_item("quantiles", quantiles);

    // Whether empty bins are listed depends on the release; either way they are dropped. The bins go
    // first, because pandas 1.3 leaks memory when it drops rows from an index of intervals.
    const Object means =
        steps.call("groupby", "quantiles").call("mean").call("reset_index", kw("drop", true)).call("dropna");
    if (len(means) == 0) return unknown();
    // An infinite level or step would reach LAPACK, whose least squares either never return from a
    // non-finite matrix or fail to converge on it.
    if (!np("isfinite")(means).call("all").call("all")) return unknown();
    const Object fitted = value_or({}, {"np.linalg.LinAlgError", "ValueError"}, [&] {
        return np("polyfit")(means["signal"], means["delta"], kw("deg", order));
    });
    return fitted.is_none() ? unknown() : fitted;
}

}  // namespace

void define_drifts(const Calculators& calculators) {
    calculators.module.def({
        .name = "_estimate_friedrich_coefficients",
        .parameters = {"x", "m", "r"},
        .doc = blank_help,
        .body = [](Object x, Object m, Object r) { return fit_drift(x, m, r); },
    });
    calculators.add({
        .name = "friedrich_coefficients",
        .summary = "Computes friedrich coefficients.",
        .options =
            {{"m", 2, "m (integer): integer, the order of polynom to fit for estimating. Default 2."},
             {"r", 4, "r(integer): integer, the number of quartiles to use for averaging. Default 4"},
             {"coeff", 1, "coeff(number): coefficient. Default 1."}},
        .body = [](Object x, Object m, Object r, Object coeff) -> Object {
            if (coeff < 0) return not_a_number;
            return value_or(not_a_number, {"IndexError"},
                            [&] { return global("_estimate_friedrich_coefficients")(x, m, r)[coeff]; });
        },
    });
    calculators.add({
        .name = "max_langevin_fixed_point",
        .summary =
            "Computes the largest real part among the roots of the polynomial that fits the mean step of\n"
            "the series to its level.",
        .options =
            {{"r", 4, "r (integer, optional): number of quantile bins of the level. Default 4."},
             {"m", 2, "m (integer, optional): order of the polynomial. Default 2."}},
        .body = [](Object x, Object r, Object m) {
            const Object coefficients = global("_estimate_friedrich_coefficients")(x, m, r);
            return value_or(not_a_number, {"np.linalg.LinAlgError", "ValueError"},
                            [&] { return np("max")(np("real")(np("roots")(coefficients))); });
        },
    });
}

}  // namespace velbrin
