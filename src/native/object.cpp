/*
 * Maps operations on Object to C API calls and turns their failures into C++ exceptions.
 * Operators, attribute access and calls go through enter_python; new references then pass through
 * steal, which throws on null, and numeric results through checked, which throws on -1 with an
 * error set. Calls take two routes, invoke for a callable and invoke_method for a dotted path, and
 * both lay out their arguments for vectorcall.
 */
#include "native/object.h"

#include "native/errors.h"

namespace velbrin {
namespace {

// The C API reports failure as -1 where its result is a number.
template <class Number>
Number checked(Number result) {
    // -1 may be a genuine value, as when as_double reads -1.0, so the error indicator decides.
    if (result == -1 && PyErr_Occurred()) throw Error();
    return result;
}

}  // namespace

Object::Object(const char* text) : Object(steal(PyUnicode_FromString(text))) {}

Object::Object(const std::string& text)
    : Object(steal(PyUnicode_FromStringAndSize(text.data(), std::ssize(text)))) {}

Object Object::steal(PyObject* result) {
    if (!result) throw Error();
    return {py::reinterpret_steal<py::object>(result)};
}

Object::operator bool() const { return checked(enter_python(PyObject_IsTrue, ptr())); }

Object Object::attr(Name path) const {
    // For the path a.b, found goes from this object to its a and then to b, and keeps each step
    // alive until the next is fetched.
    Object found = *this;
    for (PyObject* part : path.parts()) found = steal(enter_python(PyObject_GetAttr, found.ptr(), part));
    return found;
}

void Object::set_attr(Name name, const Object& value) const {
    checked(enter_python(PyObject_SetAttr, ptr(), name.whole(), value.ptr()));
}

Object Object::operator[](const Object& key) const { return combine(PyObject_GetItem, key); }

void Object::set_item(const Object& key, const Object& value) const {
    checked(enter_python(PyObject_SetItem, ptr(), key.ptr(), value.ptr()));
}

Object Object::slice(const Object& start, const Object& stop, const Object& step) const {
    return (*this)[steal(PySlice_New(start.ptr(), stop.ptr(), step.ptr()))];
}

Object Object::apply(std::span<const Object> positional, const Object& keywords) const {
    return steal(enter_python(PyObject_Call, ptr(), tuple(positional).ptr(),
                              keywords.is_none() ? nullptr : keywords.ptr()));
}

Object Object::invoke(std::span<const Argument> arguments) const {
    // Slot 0 stays free, so that a bound method can put its instance there instead of copying the rest.
    std::array<PyObject*, 1 + most_arguments> slots{};
    std::vector<Object> keywords;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        slots[1 + i] = arguments[i].value.ptr();
        if (arguments[i].keyword) keywords.push_back(borrow(arguments[i].keyword));
    }
    // For f(x, kw("nlags", 5)) the slots are {free, x, 5}, positional is 1 and the keyword tuple
    // holds "nlags". Values are matched to keywords by place, so a positional argument after a
    // keyword would shift them.
    const std::size_t positional = arguments.size() - keywords.size();
    // The flag lets the callee overwrite the slot before the first argument for a while. The
    // temporary tuple lives until the full expression ends, so its pointer outlasts the call.
    return steal(enter_python(PyObject_Vectorcall, ptr(), slots.data() + 1,
                              positional | PY_VECTORCALL_ARGUMENTS_OFFSET,
                              keywords.empty() ? nullptr : tuple(keywords).ptr()));
}

// The last step of the path is looked up as a method, which spares the bound method that `attr` would make
// for each call: adapters make several calls for every value that the engine hands them.
Object Object::invoke_method(Name path, std::span<const Argument> arguments) const {
    // For the path a.b the loop fetches a, and b is left to PyObject_VectorcallMethod; a path of
    // one part skips the loop.
    const auto parts = path.parts();
    Object receiver = *this;
    for (PyObject* part : parts.first(parts.size() - 1)) {
        receiver = steal(enter_python(PyObject_GetAttr, receiver.ptr(), part));
    }
    std::array<PyObject*, 1 + most_arguments> slots{receiver.ptr()};
    std::vector<Object> keywords;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        slots[1 + i] = arguments[i].value.ptr();
        if (arguments[i].keyword) keywords.push_back(borrow(arguments[i].keyword));
    }
    // The receiver in slot 0 counts as positional: x.call("f", y, kw("k", z)) gives 1 + 2 - 1 = 2.
    const std::size_t positional = 1 + arguments.size() - keywords.size();
    return steal(enter_python(PyObject_VectorcallMethod, parts.back(), slots.data(), positional,
                              keywords.empty() ? nullptr : tuple(keywords).ptr()));
}

Object Object::operator-() const { return steal(enter_python(PyNumber_Negative, ptr())); }

Object Object::combine(binaryfunc operation, const Object& other) const {
    return steal(enter_python(operation, ptr(), other.ptr()));
}

Object Object::compare(int relation, const Object& other) const {
    return steal(enter_python(PyObject_RichCompare, ptr(), other.ptr(), relation));
}

Object::Iterator Object::begin() const { return Iterator(*this); }

Object::Iterator::Iterator(const Object& iterable)
    : iterator_(steal(enter_python(PyObject_GetIter, iterable.ptr()))) {
    // Fetches the first item at once, so begin() can already throw, and an empty iterable equals
    // end() from the start.
    ++*this;
}

Object::Iterator& Object::Iterator::operator++() {
    // Cleared first, so that exhaustion or an error leaves the iterator at its end.
    item_.reset();
    PyObject* next = enter_python(PyIter_Next, iterator_.ptr());
    // Null without an error means exhausted and leaves item_ empty; with an error, steal throws
    // it.
    if (next || PyErr_Occurred()) item_ = steal(next);
    return *this;
}

Object list(std::initializer_list<Object> items) {
    const Object result = Object::steal(PyList_New(0));
    for (const Object& item : items) checked(PyList_Append(result.ptr(), item.ptr()));
    return result;
}

Object tuple(std::span<const Object> items) {
    const Object result = Object::steal(PyTuple_New(std::ssize(items)));
    for (Py_ssize_t i = 0; i < std::ssize(items); ++i) {
        // PyTuple_SET_ITEM takes over a reference, so each item is copied and the copy released
        // into the tuple. PyList_Append in list adds its own reference instead.
        PyTuple_SET_ITEM(result.ptr(), i, Object(items[i]).release());
    }
    return result;
}

Object dict(std::initializer_list<std::pair<Object, Object>> items) {
    const Object result = Object::steal(PyDict_New());
    for (const auto& [key, value] : items) result.set_item(key, value);
    return result;
}

Object str(const Object& value) { return Object::steal(enter_python(PyObject_Str, value.ptr())); }

Object abs(const Object& value) { return Object::steal(enter_python(PyNumber_Absolute, value.ptr())); }

Object pow(const Object& base, const Object& exponent) {
    // None as the third operand means no modulus.
    return Object::steal(enter_python(PyNumber_Power, base.ptr(), exponent.ptr(), Py_None));
}

Object type(const Object& value) { return Object::steal(PyObject_Type(value.ptr())); }

Py_ssize_t len(const Object& value) { return checked(enter_python(PyObject_Length, value.ptr())); }

bool isinstance(const Object& value, const Object& cls) {
    return checked(enter_python(PyObject_IsInstance, value.ptr(), cls.ptr()));
}

bool contains(const Object& container, const Object& item) {
    return checked(enter_python(PySequence_Contains, container.ptr(), item.ptr()));
}

double as_double(const Object& number) { return checked(enter_python(PyFloat_AsDouble, number.ptr())); }

std::string as_string(const Object& text) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!bytes) throw Error();
    // The UTF-8 buffer belongs to the Python string, so its bytes are copied out; the explicit
    // size keeps embedded null characters.
    return {bytes, static_cast<std::size_t>(size)};
}

std::vector<Object> exact_items(const Object& iterable, std::size_t count) {
    const auto expected = [count] { return " values to unpack (expected " + std::to_string(count); };
    std::vector<Object> items;
    items.reserve(count);
    for (const Object& item : iterable) {
        // Checked before storing, so an endless iterable is stopped early: with a count of 2, the
        // third item raises.
        if (items.size() == count) raise("ValueError", "too many" + expected() + ")");
        items.push_back(item);
    }
    if (items.size() < count) {
        raise("ValueError", "not enough" + expected() + ", got " + std::to_string(items.size()) + ")");
    }
    return items;
}

}  // namespace velbrin
