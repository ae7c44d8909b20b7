#include "least_squares_ar.h"

#include "counts.h"

namespace velbrin {
namespace {

// The solution of least norm. A pivoted QR is several times faster than the pseudo-inverse that statsmodels
// took, but near a loss of rank (a pure sine) the two cut off differently, so there the latter decides.
Object least_squares(const Object& design, const Object& target) {
    refuse_non_finite(design);
    if (np("isfinite")(target).call("all")) {
        const auto [solution, residues, rank, singular_values] = unpack<4>(
            global("scipy.linalg.lstsq")(design, target, kw("cond", 1e-9), kw("lapack_driver", "gelsy")));
        if (rank == global("min")(design.attr("shape"))) return solution;
    }
    return np("linalg.pinv")(design, 1e-15).call("dot", target);
}

// The constant, then the weights of the lags from 1 to `order`.
Object parameters(const Object& values, Py_ssize_t order) {
    // statsmodels 0.12 read the order -1 as one row without lags, whose constant is the last value.
    if (order == -1) return values.slice(-1, {});
    if (order < 0 || order >= len(values)) {
        raise("ValueError", "maxlag must be at least 0 and less than the number of values");
    }
    const Object lags = lag_matrix(values, order);
    // statsmodels let a column of zeros pass.
    if (np("logical_and")(np("ptp")(lags, kw("axis", 0)) == 0, lags[0] != 0).call("any")) {
        raise("ValueError", "a lag of the series is constant, and cannot be told from the constant term");
    }
    if (!np("isfinite")(np("max")(lags, kw("axis", 0))).call("all")) {
        raise("MissingDataError", "the lags of the series hold NaN or infinite values");
    }
    return least_squares(np("column_stack")(list({np("ones")(len(lags)), lags})), values.slice(order, {}));
}

}  // namespace

Object lag_matrix(const Object& values, Py_ssize_t order) {
    return np("fliplr")(np("lib.stride_tricks.sliding_window_view")(values.slice({}, -1), order));
}

void refuse_non_finite(const Object& matrix) {
    if (!np("isfinite")(matrix).call("all")) raise("np.linalg.LinAlgError", "SVD did not converge");
}

Object least_squares_ar() {
    Class model(
        {.name = "AR", .doc = "An autoregression with a constant, fitted by ordinary least squares."});
    model.def({
        .name = "__init__",
        .parameters = {"endog"},
        .body = [](Object self, Object endog) { self.set_attr("endog", as_floats(endog)); },
    });
    model.def({
        .name = "fit",
        .parameters = {"maxlag", {"solver", {}}},
        .doc = "Returns an object whose `params` are the constant and the lags' weights. No solver is used.",
        .body = [](Object self, Object maxlag, Object) {
            if (PyBool_Check(maxlag.ptr())) raise("TypeError", "maxlag must be an integer, not a bool");
            const Object params = parameters(self.attr("endog"), as_count(maxlag));
            return import_from("types", "SimpleNamespace")(kw("params", params));
        },
    });
    return model.create();
}

}  // namespace velbrin
