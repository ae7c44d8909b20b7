#include "releases.h"

#include "least_squares_ar.h"

namespace velbrin {
namespace {

Keywords installed;

template <class Call>
bool fails_with(Name error, Call call) {
    return !value_or(false, {error}, [&] {
        call();
        return true;
    });
}

}  // namespace

const Keywords& keywords() { return installed; }

void settle_releases(const Module& module) {
    const Object x = np("arange")(4.0);
    // From NumPy 1.22, SciPy 1.12 and statsmodels 0.13 on.
    if (!fails_with("TypeError", [&] { np("percentile")(x, 50, kw("method", "nearest")); })) {
        installed.percentile_method = "method";
    }
    if (!fails_with("TypeError", [&] { global("moment")(x, kw("order", 2)); }))
        installed.moment_order = "order";
    if (fails_with("TypeError", [&] { global("acf")(x, kw("unbiased", true)); })) {
        installed.acf_adjusted = "adjusted";
    }
    if (fails_with("NotImplementedError", [&] { global("AR")(x); })) module.set("AR", least_squares_ar());
}

}  // namespace velbrin
