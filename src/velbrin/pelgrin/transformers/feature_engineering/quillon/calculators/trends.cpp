// Whether the series rises or falls, with the positions of its values as time.
#include "families.h"

namespace velbrin {
namespace {

// The order is that of the values linregress returns, since fit_line uses the enumerator as an
// index. fit_results must stay last: it is the count to unpack, 5.
enum FitResult { slope, intercept, r_value, p_value, standard_error, fit_results };

Object fit_line(const Object& x, FitResult wanted) {
    const Object positions = global("list")(global("range")(len(x)));
    // A Python Exception raised by the fit turns into NaN, while one raised as the positions are
    // built above still reaches the caller. For 3, 5, 7 the positions are 0, 1, 2, the slope 2 and
    // r 1.
    return value_or(not_a_number, {"Exception"},
                    [&] { return unpack<fit_results>(global("linregress")(positions, x))[wanted]; });
}

}  // namespace

void define_trends(const Calculators& calculators) {
    calculators.add({
        .name = "trend_slop",
        .summary = "Computes trend slope.",
        .min_length = 2,
        .body = [](Object x) { return fit_line(x, slope); },
    });
    calculators.add({
        .name = "corr_coefficient",
        .summary = "Computes coefficient.",
        .min_length = 2,
        .body = [](Object x) { return fit_line(x, r_value); },
    });
    calculators.add({
        .name = "pair_slope_trend",
        .summary = "Computes the rising steps less the other steps among the last n values, over n.",
        .options = {{"n", {}, "n (integer, optional): number of last values. Default len(x)/4."}},
        .body = [](Object x, Object n) {
            if (n.is_none()) n = len(x) / 4;
            const Object last = x.slice(-n, {});
            // A flat step counts as falling, and a NaN step as neither.
            const Object rising = count_where(np("diff")(last) > 0),
                         falling = count_where(np("diff")(last) <= 0);
            // n values hold n - 1 steps, so 1, 3, 2, 4 with n = 4 gives (2 - 1) / 4 = 0.25, and a
            // steady rise gives 0.75, not 1. The test for 0 avoids a division by zero.
            return n == 0 ? not_a_number : 1.0 * (rising - falling) / n;
        },
    });
}

}  // namespace velbrin
