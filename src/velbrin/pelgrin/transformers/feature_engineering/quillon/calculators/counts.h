// Tuning arguments that count something.
#pragma once

#include "calculator.h"

namespace velbrin {

// The integer, or the TypeError of `range` for anything else. One beyond the type's limits becomes that
// limit: compare it with a length before doing arithmetic on it.
inline Py_ssize_t as_count(const Object& count) {
    const Py_ssize_t result = enter_python(PyNumber_AsSsize_t, count.ptr(), nullptr);
    if (result == -1 && PyErr_Occurred()) throw Error();
    return result;
}

// Raises ValueError for a number of bins so far beyond the values of `x` that the libraries would fill the
// memory with their edges. What is no integer, such as the name of a rule, is theirs to judge.
inline void limit_bins(const Object& bins, const Object& x) {
    const Py_ssize_t limit = std::max<Py_ssize_t>(len(x), 1 << 17);
    if (PyIndex_Check(bins.ptr()) && !np("ndim")(bins) && as_count(bins) > limit) {
        raise("ValueError", Object("expected at most %d bins or levels, got %d") % tuple({limit, bins}));
    }
}

}  // namespace velbrin
