// Products of three values a lag apart, which show what a linear process cannot produce.
#include "families.h"

namespace velbrin {
namespace {

// The mean of `term(x, ahead)`, where `ahead(k)` is the series k lags later.
// A negative lag wraps around the ends.
template <class Term>
Object mean_over_triples(const Object& x, Object lag, Term term) {
    if (lag.is_none()) lag = len(x) / 2;
    if (2 * lag >= len(x)) return 0;
    const Object now = as_floats(x);
    const auto ahead = [&](int lags) { return global("_roll")(now, lags * -lag); };
    return np("mean")(term(now, ahead).slice(0, len(x) - 2 * lag));
}

}  // namespace

void define_nonlinearities(const Calculators& calculators) {
    calculators.module.def({
        .name = "_roll",
        .parameters = {"a", "shift"},
        .doc = blank_help,
        .body = [](Object a, Object shift) {
            const Object cut = -(shift % len(a));
            return np("concatenate")(list({a.slice(cut, {}), a.slice({}, cut)}));
        },
    });
    calculators.add({
        .name = "time_reversal_asymmetry_statistic",
        .summary = "Computes time reversal asymmetry statistic.",
        .options = {{"lag", {}, "lag (integer): integer. Default len(x)/2."}},
        .too_short = 0,
        .body = [](Object x, Object lag) {
            return mean_over_triples(x, lag, [](const Object& now, auto ahead) {
                const Object one = ahead(1), two = ahead(2);
                return two * two * one - one * now * now;
            });
        },
    });
    calculators.add({
        .name = "c3",
        .summary = "Computes c3 stats.",
        .options = {{"lag", {}, "lag (integer) : integer. Default len(x)/2"}},
        .too_short = 0,
        .body = [](Object x, Object lag) {
            return mean_over_triples(x, lag, [](const Object& now, auto ahead) {
                const Object two = ahead(2);
                return two * ahead(1) * now;
            });
        },
    });
}

}  // namespace velbrin
