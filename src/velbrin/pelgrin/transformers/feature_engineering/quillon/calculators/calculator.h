// What all calculators share: the signature `(x, options..., ignore_nan=True)`, the layout of the help text,
// and the steps that prepare the series.
#pragma once

#include <limits>
#include <variant>

#include "native/native.h"

namespace velbrin {

inline constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

// A tuning parameter, with its entry in the help text.
struct Option {
    const char* name;
    Object default_value;
    const char* help;
};

enum class Input {
    // The series is checked, loses its NaN if `ignore_nan` is true, and is tested for its length. The body
    // receives it and the options.
    prepared,
    // The body receives every argument as the caller gave it.
    raw,
    // The same, for a calculator that has no `ignore_nan`.
    series_alone,
};

struct Calculator {
    Name name;
    // In all help texts, a line break continues the item on the next line.
    std::string summary;
    const char* series_help = "array of numbers.";
    std::vector<Option> options = {};
    const char* ignore_nan_help = "if True, then NaN are ignored.";
    const char* returns = "float.";
    Input input = Input::prepared;
    // A prepared series of fewer values never reaches the body, and gives `too_short`.
    Py_ssize_t min_length = 1;
    std::variant<double, int> too_short = not_a_number;
    Body body;
};

// Defines calculators as functions of a module.
struct Calculators {
    const Module& module;

    void add(const Calculator& calculator) const;
};

// The docstring of the module's private functions.
inline constexpr const char* blank_help = "\n    ";

// `np.name`, for whatever the module's `np` is at this moment.
inline Object np(Name name) { return global("np").attr(name); }

inline Object count_where(const Object& mask) { return len(np("where")(mask)[0]); }

// For taking products, which would wrap around among integers.
inline Object as_floats(const Object& x) { return np("asarray")(x, kw("dtype", "float64")); }

// `share * (max - min)`, except that a text is refused, where `*` would repeat it an integer range of times.
inline Object share_of_range(const Object& share, const Object& x) {
    const Object top = np("max")(x);
    return np("multiply")(share, top - np("min")(x));
}

}  // namespace velbrin
