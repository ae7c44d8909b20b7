// Operations that ask an interpolator for the values that a series lacks.
#include "series.h"

namespace velbrin {

void define_filling(Class& cls) {
    cls.def({
        .name = "fillna",
        .parameters = {"interpolator", {"null_value", {}}},
        .doc = help::fillna,
        .body = [](Object self, Object interpolator, Object null_value) {
            // An omitted `null_value` is still passed on, as `None`, which JPype hands to Java as
            // null.
            return derive(self, "fillna", as_interpolator(self, interpolator), null_value);
        },
    });
    cls.def({
        .name = "resample",
        .parameters = {"period", "func"},
        .doc = help::resample,
        .body = [](Object self, Object period, Object func) {
            const Object interpolator = as_interpolator(self, func);
            // Resampling goes through a static helper of the engine that takes the series as its
            // first argument, whereas `fillna` is called on the series itself. The result is
            // therefore wrapped with `derived`.
            const Object resample = engine(self, "core.utils.PythonConnector.resample");
            // The period may be a NumPy number and is turned into a Python one first.
            return derived(self, resample(peer(self), python_scalar(period), interpolator));
        },
    });
}

}  // namespace velbrin
