// The way between NumPy arrays and the spans that kernels work on.
#pragma once

#include <cstdint>
#include <variant>

#include "native/object.h"

namespace velbrin {

// A read-only view of a one-dimensional series, valid while this object lives. An aligned, contiguous int64
// or float64 array is read in place; anything else is first converted to float64, or refused by NumPy.
class ArrayView {
public:
    explicit ArrayView(const Object& series);

    std::variant<std::span<const std::int64_t>, std::span<const double>> values;

private:
    Object array_;
};

// Calls `kernel` with the values of the series, as a span of whichever of the two types they have.
template <class Kernel>
auto with_values(const Object& series, Kernel kernel) {
    const ArrayView view(series);
    return std::visit(kernel, view.values);
}

// A new array, and a NumPy scalar, of the same element type.
Object to_array(std::span<const double> values);
Object to_array(std::span<const std::int64_t> values);
Object to_scalar(double value);
Object to_scalar(std::int64_t value);

// A NumPy bool, integer, real or complex scalar as the Python `bool`, `int`, `float` or `complex` that it
// stands for, and so does an array of no dimensions that holds one; any other value as it is. JPype would
// hand the engine a NumPy bool as a number, and a NumPy integer of another width as whatever its own rules
// choose.
Object python_scalar(const Object& value);

// A NumPy complex, a scalar or an array of one, as the Python complex; any other value as it is. Where a real
// number is asked for, NumPy hands over the real part of a complex with no more than a warning, and the
// calculators' module silences warnings; a Python complex is refused.
Object python_complex(const Object& value);

}  // namespace velbrin
