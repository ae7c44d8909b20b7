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

// NumPy, or None where it is not loaded: then there is no NumPy value, and this is no reason to load it.
Object loaded_numpy() {
    PyObject* const loaded = PyImport_GetModule(Name("numpy").whole());
    if (!loaded && PyErr_Occurred()) throw Error();
    return loaded ? Object::steal(loaded) : Object();
}

// A NumPy complex scalar, or an array of one complex number, as the Python complex; any other value as it is.
Object as_complex(const Object& numpy, const Object& value) {
    const bool complex_value = isinstance(value, numpy.attr("complexfloating")) ||
                               (isinstance(value, numpy.attr("ndarray")) && bool(value.attr("ndim") == 0) &&
                                bool(numpy.call("iscomplexobj", value)));
    if (!complex_value) return value;
    const Py_complex number = PyComplex_AsCComplex(value.ptr());
    if (number.real == -1.0 && PyErr_Occurred()) throw Error();
    return Object::steal(PyComplex_FromCComplex(number));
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
    const Object numpy = loaded_numpy();
    if (numpy.is_none()) return value;
    if (isinstance(value, numpy.attr("bool_"))) return Object::steal(PyBool_FromLong(bool(value)));
    if (isinstance(value, numpy.attr("integer"))) return Object::steal(PyNumber_Index(p));
    if (isinstance(value, numpy.attr("floating"))) return Object::steal(PyNumber_Float(p));
    // An array of no dimensions holds one scalar, which NumPy's arithmetic hands out as often as the scalar.
    if (isinstance(value, numpy.attr("ndarray")) && bool(value.attr("ndim") == 0) &&
        PyUnicode_Contains(Object("biuf").ptr(), value.attr("dtype.kind").ptr()) == 1)
        return python_scalar(value[py::tuple()]);
    return as_complex(numpy, value);
}

Object python_complex(const Object& value) {
    PyObject* const p = value.ptr();
    // Most values are plain, and calculators' options are tested on every call.
    if (PyFloat_CheckExact(p) || PyLong_CheckExact(p) || PyBool_Check(p) || p == Py_None ||
        PyUnicode_CheckExact(p) || PyComplex_CheckExact(p))
        return value;
    const Object numpy = loaded_numpy();
    return numpy.is_none() ? value : as_complex(numpy, value);
}

}  // namespace velbrin
