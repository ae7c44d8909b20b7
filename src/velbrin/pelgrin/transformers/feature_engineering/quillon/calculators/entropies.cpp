// How disordered the series is: in its windows, its ordinal patterns and its spectrum.
#include "counts.h"
#include "families.h"
#include "interruptible.h"
#include "kernels/sums.h"
#include "kernels/template_matching.h"

namespace velbrin {
namespace {

// The mean logarithm of the share of the templates that match each one.
double log_likeness(const Object& x, std::size_t length, double tolerance) {
    const auto shares = with_values(x, [&](auto values) {
        Interruptible progress;
        return kernels::matching_shares(values, length, tolerance, progress);
    });
    const double sum = with_values(np("log")(to_array(shares)),
                                   [](auto logs) { return kernels::sum_of(logs, std::identity()); });
    return 1 / static_cast<double>(shares.size()) * sum;
}

Object approximate_entropy(const Object& x, Py_ssize_t length, const Object& r) {
    if (length < 1) raise("ValueError", "m must be at least 1");
    // Without templates the mean is 0 / 0, or further on an empty sum over a negative count.
    if (length >= len(x)) return length - len(x) < 2 ? not_a_number : 0.0;
    const double tolerance = as_double(r);
    if (!(tolerance >= 0)) return to_scalar(not_a_number);
    const double longer = log_likeness(x, length + 1, tolerance);
    return to_scalar(std::abs(longer - log_likeness(x, length, tolerance)));
}

[[noreturn]] void refuse_embedding(const char* message_id) {
    raise("ValueError", global("Messages.get_message")(kw("message_id", message_id)));
}

// One row for each window of `order` values that lie `delay` apart.
Object embed(const Object& x, const Object& order, const Object& delay) {
    const Py_ssize_t n = len(x);
    if (order * delay > n) refuse_embedding("VELBRIN0021E");
    if (delay < 1) refuse_embedding("VELBRIN0022E");
    if (order < 2) refuse_embedding("VELBRIN0023E");
    const Object windows = n - (order - 1) * delay, columns = np("zeros")(tuple({order, windows}));
    for (const Object& i : global("range")(order))
        columns.set_item(i, x.slice(i * delay, i * delay + windows));
    return columns.attr("T");
}

Object windows_of(const Object& x, const Object& order, const Object& delay) {
    return global("_time_delay_embed")(x, kw("order", order), kw("delay", delay));
}

// How often each distinct row occurs. Rows are far quicker to count as the digits of one number, as long as
// that fits in 64 bits.
Object pattern_counts(const Object& patterns, Py_ssize_t order) {
    if (order > 16) return np("unique")(patterns, kw("return_counts", true), kw("axis", 0))[1];
    const Object numbers = (patterns * np("power")(order, np("arange")(order))).call("sum", 1);
    return np("unique")(numbers, kw("return_counts", true))[1];
}

// Some builds of LAPACK never return from the SVD of a non-finite matrix. The others fail to converge where
// it holds NaN, and give NaN for every singular value where it holds infinities only.
Object singular_values(const Object& windows) {
    if (np("isfinite")(windows).call("all")) return np("linalg.svd")(windows, kw("compute_uv", false));
    if (np("isnan")(windows).call("any")) raise("np.linalg.LinAlgError", "SVD did not converge");
    return np("full")(global("min")(windows.attr("shape")), not_a_number);
}

// In bits. A share of zero adds nothing, but there is no entropy of nothing at all.
Object entropy(const Object& shares) {
    if (!shares.call("any")) return to_scalar(not_a_number);
    return -(shares * np("log2")(np("where")(shares == 0, 1.0, shares))).call("sum");
}

Object spectral_entropy(const Object& estimate, const Object& normalize) {
    const auto [frequencies, density] = unpack<2>(estimate);
    const Object bits = entropy(density / density.call("sum"));
    return normalize ? bits / np("log2")(len(density)) : bits;
}

}  // namespace

void define_entropies(const Calculators& calculators) {
    const Option order{"order", 3, "order (integer, optional): number of values in a window. Default 3."};
    const Option delay{
        "delay", 1, "delay (integer, optional): step between the values of a window. Default 1."
    };
    const Option normalize{
        "normalize", false,
        "normalize (boolean, optional): if True, then the result is scaled to [0, 1]. Default False."
    };

    calculators.add({
        .name = "approximate_entropy",
        .summary = "Computes approximate entropy of x.",
        .options =
            {{"m", 1, "m (number): number.  The length of compared run of data. Default 1."},
             {"r", 0.2, "r (number): number. The threshold for judging closeness/similarity. Default 0.2"}},
        .body = [](Object x, Object m, Object r) { return approximate_entropy(x, as_count(m), r); },
    });
    calculators.module.def({
        .name = "_time_delay_embed",
        .parameters = {"x", {"order", 3}, {"delay", 1}},
        .body = [](Object x, Object order, Object delay) { return embed(x, order, delay); },
    });
    // An empty series never reaches the embedding, which refuses a short one that has values.
    const char* embedded_returns =
        "float. NaN for an empty series; a ValueError for a series of fewer than order * delay values.";
    calculators.add({
        .name = "perm_entropy",
        .summary = "Computes the permutation entropy: that of the ordinal patterns of the windows, in bits.",
        .options = {order, delay, normalize},
        .returns = embedded_returns,
        .body = [](Object x, Object order, Object delay, Object normalize) {
            const Py_ssize_t digits = as_count(order);
            const Object patterns = windows_of(x, order, delay).call("argsort", kw("kind", "quicksort"));
            const Object counts = pattern_counts(patterns, digits),
                         bits = entropy(counts / counts.call("sum"));
            // From 21 on the factorial is an integer too large for NumPy.
            return normalize ? bits / global("math.log2")(global("factorial")(order)) : bits;
        },
    });
    calculators.add({
        .name = "svd_entropy",
        .summary = "Computes the entropy of the singular values of the matrix of windows, in bits.",
        .options = {order, delay, normalize},
        .returns = embedded_returns,
        .body = [](Object x, Object order, Object delay, Object normalize) {
            const Object values = singular_values(windows_of(x, order, delay));
            const Object bits = entropy(values / global("sum")(values));
            return normalize ? bits / np("log2")(order) : bits;
        },
    });
    calculators.add({
        .name = "fft_spectral_entropy",
        .summary = "Computes spectral Entropy.",
        .options =
            {{"fs", 2.0, "fs(float): float."},
             {"nperseg", {}, "nperseg(integer): integer."},
             {"normalize", false, "normalize(boolean): boolean."}},
        .ignore_nan_help = "if True, then NaN are ignored and aggregates.",
        .body = [](Object x, Object fs, Object, Object normalize) {
            return spectral_entropy(global("periodogram")(x, fs), normalize);
        },
    });
    calculators.add({
        .name = "welch_spectral_entropy",
        .summary = "Computes the entropy of Welch's estimate of the power spectrum, in bits.",
        .options =
            {{"fs", 1.0, "fs (float, optional): sampling frequency. Default 1.0."},
             {"nperseg",
              {},
              "nperseg (integer, optional): length of a segment. Default that of scipy.signal.welch."},
             normalize},
        .body = [](Object x, Object fs, Object nperseg, Object normalize) {
            return spectral_entropy(global("welch")(x, kw("fs", fs), kw("nperseg", nperseg)), normalize);
        },
    });
}

}  // namespace velbrin
