/*
 * Makes small trial calls to the imported libraries and remembers which keywords they accept and
 * how NumPy adds up long arrays. The findings stay in two variables of this file, which the
 * calculators read through `keywords` and `double_sums_in_blocks`. `settle_releases` has to run
 * after the libraries are imported and before those readers are used, since until then they return
 * the defaults: the older keywords, and no sums in blocks.
 */
#include "releases.h"

#include "counts.h"
#include "kernels/tiles.h"
#include "least_squares_ar.h"

namespace velbrin {
namespace {

Keywords installed;
bool blocked_double_sums = false;

// The call's own result is dropped: the lambda returns true if it gets through, and the named
// error turns that into the fallback false.
template <class Call>
bool fails_with(Name error, Call call) {
    return !value_or(false, {error}, [&] {
        call();
        return true;
    });
}

}  // namespace

const Keywords& keywords() { return installed; }

bool double_sums_in_blocks() { return blocked_double_sums; }

void settle_releases(const Module& module) {
    const Object x = np("arange")(4.0);
    // From NumPy 1.22, SciPy 1.12 and statsmodels 0.13 on.
    if (!fails_with("TypeError", [&] { np("percentile")(x, 50, kw("method", "nearest")); })) {
        installed.percentile_method = "method";
    }
    if (!fails_with("TypeError", [&] { global("moment")(x, kw("order", 2)); }))
        installed.moment_order = "order";
    // Here the older spelling is tried, not the newer one as above, so a release that accepts it
    // keeps the default and only a refusal switches to `adjusted`.
    if (fails_with("TypeError", [&] { global("acf")(x, kw("unbiased", true)); })) {
        installed.acf_adjusted = "adjusted";
    }
    // The replacement takes the same name in the module, so lookups of `AR` made from then on find
    // it.
    if (fails_with("NotImplementedError", [&] { global("AR")(x); })) module.set("AR", least_squares_ar());

    // Noise of three blocks, whose sum in one piece differs from that in blocks.
    const Object noise =
        np("random.default_rng")(0).call("normal", kw("size", 3 * as_count(np("getbufsize")())));
    // One pairwise sum over all the noise, as the reference. Block sums add the same numbers in
    // another grouping, which shows only in the rounding; hence the exact comparison below, where
    // a tolerance would hide the difference. The fixed seed makes the noise the same in each run.
    const double whole = with_values(
        noise, [](auto values) { return kernels::pairwise_sum(values, [](double value) { return value; }); });
    blocked_double_sums = as_double(np("sum")(noise)) != whole;
}

}  // namespace velbrin
