// The series against lagged copies of itself.
#include "counts.h"
#include "families.h"
#include "releases.h"

namespace velbrin {
namespace {

// Divides the mean product of deviations `lag` steps apart by the variance, both about the mean of
// the whole series. For [1, 2, 3, 4] and lag 1 the deviations are -1.5, -0.5, 0.5 and 1.5, the
// products add up to 1.25, and 1.25 / (3 * 1.25) gives about 0.33.
Object correlation_at(const Object& x, Object lag) {
    const Py_ssize_t n = len(x);
    if (lag.is_none()) lag = n / 2;
    if (n < lag) return not_a_number;
    const Object earlier = x.slice({}, n - lag), later = x.slice(lag, {}), mean = np("mean")(x);
    const Object sum = np("sum")((earlier - mean) * (later - mean)), variance = np("var")(x);
    // `isclose` has an absolute tolerance of 1e-8 by default, so a variance that small counts as
    // zero and gives NaN instead of a quotient blown up by rounding.
    return np("isclose")(variance, 0) ? not_a_number : sum / ((n - lag) * variance);
}

// At the lags from 1 to `lag`.
Object correlations_up_to(const Object& x, Object lag) {
    if (lag.is_none()) lag = len(x) / 2;
    // For one value the default lag is 0, so the cut leaves an empty list; a lag of 1 or more
    // leaves the single 0.
    if (len(x) == 1) return list({0}).slice({}, lag);
    const Object by_fft = len(x) > global("THRESHOLD_TO_USE_FFT");
    const Object all =
        global("acf")(x, kw(keywords().acf_adjusted, true), kw("fft", by_fft), kw("nlags", lag));
    // Drops lag 0, where the series is compared with itself; the second cut then keeps at most
    // `lag` values.
    return all.slice(1, {}).slice({}, lag);
}

// The cap is the smaller of n/2 - 1 and 10 * log10(n) cut to an integer: 4 for 10 values, 20 for
// 100. A lag above it gives NaN; otherwise `computed` equals `lag`, so the index is in reach.
Object partial_correlation_at(const Object& x, Py_ssize_t lag) {
    const Py_ssize_t cap = std::min(len(x) / 2 - 1, as_count(global("int")(10 * np("log10")(len(x)))));
    const Py_ssize_t computed = std::min(lag, cap);
    // Asked for no lags, `pacf` fails in some releases and adds one in others.
    const Object correlations =
        computed == 0 ? np("ones")(1) : global("pacf")(x, kw("method", "ld"), kw("nlags", computed));
    return lag > cap ? not_a_number : correlations[lag];
}

constexpr const char* lag_help = "lag (integer) : integer. Default len(x)/2.";
constexpr const char* last_lag_help = "lag (integer, optional): the last lag. Default len(x)/2.";

// One row for each calculator that reduces the correlations to one number; `routine` names the
// NumPy function that does it.
struct Aggregate {
    Name name;
    Name routine;
    const char* summary;
    const char* help = last_lag_help;
};

constexpr Aggregate aggregates[] = {
    {"agg_auto_correlation_var", "var", "Computes aggregated autocorrelation variance.", lag_help},
    {"agg_auto_correlation_median", "median", "Computes the median of the autocorrelations from lag 1 on."},
    {"agg_auto_correlation_mean", "mean", "Computes the mean of the autocorrelations from lag 1 on."},
    {"agg_auto_correlation_std", "std", "Computes the std of the autocorrelations from lag 1 on."},
};

}  // namespace

void define_autocorrelations(const Calculators& calculators) {
    calculators.add({
        .name = "autocor_length",
        .summary = "Computes auto correlation length.",
        .options = {{"lags", {}, "lags (integer): integer."}},
        .too_short = 0,
        .body = [](Object x, Object lags) {
            if (lags.is_none()) lags = global("min")(global("int")(global("len")(x) / 2), 100);
            const Object correlations = global("stattools.acf")(x, kw("nlags", lags));
            const Object threshold = np("exp")(-1);
            Py_ssize_t lag = 0;
            // The result is the index of the first correlation below 1/e, about 0.37, counted from
            // lag 0: 1, 0.6, 0.3 gives 2. If none is below, and a NaN never compares as such, the
            // result is 1.
            for (const Object& correlation : correlations) {
                if (correlation < threshold) return lag;
                ++lag;
            }
            return Py_ssize_t{1};
        },
    });
    calculators.add({
        .name = "auto_correlation",
        .summary = "Computes the auto correlation of the specified lags.",
        .options = {{"lag", {}, lag_help}},
        .body = [](Object x, Object lag) { return correlation_at(x, lag); },
    });
    calculators.add({
        .name = "auto_covariance",
        .summary = "Computes autocovariances.",
        .returns = "numpy array.",
        .body = [](Object x) { return global("stattools.acovf")(x); },
    });
    for (const Aggregate& aggregate : aggregates) {
        calculators.add({
            .name = aggregate.name,
            .summary = aggregate.summary,
            .options = {{"lag", {}, aggregate.help}},
            .body = [routine = aggregate.routine](Object x, Object lag) {
                return np(routine)(correlations_up_to(x, lag));
            },
        });
    }
    calculators.add({
        .name = "partial_auto_correlation",
        .summary = "Computes the value of the partial autocorrelation function at the given lag.",
        .options = {{"lag", {}, "lag (integer) : integer."}},
        .returns = "float. ",
        .min_length = 2,
        .body = [](Object x, Object lag) {
            // Without a lag, 10 values give 4, which is also the cap. One value would give -1,
            // hence the minimum length of 2.
            return partial_correlation_at(x, lag.is_none() ? len(x) / 2 - 1 : as_count(lag));
        },
    });
}

}  // namespace velbrin
