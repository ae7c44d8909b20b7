#include "native/arrays.h"

#include <algorithm>

#include <pybind11/numpy.h>

#include "native/errors.h"

namespace velbrin {
namespace {

template <class T>
using Readable =
    py::array_t<T, py::array::c_style | py::array::forcecast | int{py::detail::npy_api::NPY_ARRAY_ALIGNED_}>;

template <class T>
std::span<const T> read(const Object& series, Object& owner) {
    const Readable<T> array(py::reinterpret_borrow<py::object>(series.ptr()));
    if (array.ndim() != 1) raise("ValueError", "expected a one-dimensional series");
    owner = py::object(array);
    return {array.data(), static_cast<std::size_t>(array.size())};
}

// NumPy would copy given data with the GIL released, and a daemon thread that takes the GIL back while the
// interpreter exits is unwound through pybind11's frames, which then free objects without it. Copying into a
// new array of our own touches no Python.
template <class T>
Object copy_to_array(std::span<const T> values) {
    py::array_t<T> array(std::ssize(values));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return py::object(std::move(array));
}

}  // namespace

ArrayView::ArrayView(const Object& series) {
    if (py::array_t<std::int64_t>::check_(series.ptr())) {
        values = read<std::int64_t>(series, array_);
    } else {
        values = read<double>(series, array_);
    }
}

Object to_array(std::span<const double> values) { return copy_to_array(values); }

Object to_array(std::span<const std::int64_t> values) { return copy_to_array(values); }

Object to_scalar(double value) { return to_array({&value, 1})[0]; }

Object to_scalar(std::int64_t value) { return to_array({&value, 1})[0]; }

Object python_scalar(const Object& value) {
    PyObject* const p = value.ptr();
    if (PyFloat_CheckExact(p) || PyLong_CheckExact(p) || PyBool_Check(p) || p == Py_None) return value;
    // Without NumPy loaded there is no NumPy scalar, and this is no reason to load it.
    PyObject* const loaded = PyImport_GetModule(Name("numpy").whole());
    if (!loaded) {
        if (PyErr_Occurred()) throw Error();
        return value;
    }
    const Object numpy = Object::steal(loaded);
    if (isinstance(value, numpy.attr("bool_"))) return Object::steal(PyBool_FromLong(bool(value)));
    if (isinstance(value, numpy.attr("integer"))) return Object::steal(PyNumber_Index(p));
    if (isinstance(value, numpy.attr("floating"))) return Object::steal(PyNumber_Float(p));
    return value;
}

}  // namespace velbrin
