// Regressions of the series on its own past, and the test for a unit root that rests on one.
#include "blas_threads.h"
#include "counts.h"
#include "families.h"
#include "least_squares_ar.h"

namespace velbrin {
namespace {

// Where the lags hold -inf but statsmodels' own check of the design would pass them on to LAPACK. A NaN or
// +inf makes that check fail first, with MissingDataError, which reaches the caller.
void refuse_hidden_infinities(const Object& x, const Object& order) {
    if (PyBool_Check(order.ptr()) ||
        !(PyLong_Check(order.ptr()) || global("isinstance")(order, np("integer"))))
        return;
    const Py_ssize_t lags = as_count(order);
    if (lags < 1 || lags >= len(x)) return;
    const Object design = lag_matrix(as_floats(x), lags);
    if (np("isfinite")(np("max")(design, kw("axis", 0))).call("all")) refuse_non_finite(design);
}

Object ar_coefficient(const Object& x, const Object& index, const Object& order) {
    const Object model = global("AR")(global("list")(x));
    const Object fitted = value_or({}, {"LinAlgError", "ValueError"}, [&] {
        refuse_hidden_infinities(x, order);
        return on_one_blas_thread(
            [&] { return model.call("fit", kw("maxlag", order), kw("solver", "mle")).attr("params"); });
    });
    // A failed fit counts as `order` parameters, one too few, all NaN. A range is indexed as a list of them
    // would be, and takes no memory however large the order is.
    const Object parameters = fitted.is_none() ? global("range")(order) : fitted;
    if (!(index <= order)) return not_a_number;
    return value_or(0.0, {"IndexError"}, [&] {
        const Object parameter = parameters[index];
        return fitted.is_none() ? not_a_number : parameter;
    });
}

struct DickeyFullerResult {
    Name name;
    int position;
    const char* summary;
};

constexpr DickeyFullerResult dickey_fuller_results[] = {
    {"augmented_dickey_fuller_teststat", 0, "Computes augmented dickey fuller teststat."},
    {"augmented_dickey_fuller_p_value", 1, "Computes pvalue of augmented dickey fuller teststat."},
    {"augmented_dickey_fuller_used_lag", 2, "Computes usedlag of augmented dickey fuller teststat."},
};

}  // namespace

void define_autoregressions(const Calculators& calculators) {
    calculators.add({
        .name = "ar_coefficient",
        .summary = "Computes ar coefficient.",
        .options =
            {{"coeff", 1, "coeff (number): number. Default 1."},
             {"k", {}, "k (number): number. Default len(x)/2."}},
        .body = [](Object x, Object coeff, Object k) {
            return ar_coefficient(x, coeff, k.is_none() ? len(x) / 2 : k);
        },
    });
    for (const DickeyFullerResult& result : dickey_fuller_results) {
        calculators.add({
            .name = result.name,
            .summary = result.summary,
            .body = [position = result.position](Object x) {
                // Each value but the last enters a regression's design, which LAPACK must not see
                // non-finite (see `refuse_non_finite`); where it returns, every such test fails.
                if (!np("isfinite")(x.slice({}, -1)).call("all")) return Object(not_a_number);
                return value_or(not_a_number, {"LinAlgError", "ValueError", "MissingDataError"}, [&] {
                    return on_one_blas_thread([&] { return global("adfuller")(x); })[position];
                });
            },
        });
    }
}

}  // namespace velbrin
