// Python values, and Python's operations on them.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "native/interpreter.h"
#include "native/name.h"

namespace velbrin {

struct Argument;

// An owning reference that behaves as its Python value does: `a < b` is elementwise for arrays, `/` is true
// division, `if (a)` is Python's truth test, and a failure throws the Python error. C++ numbers and texts
// convert to it; the default is None.
//
// Unlike Python, C++ evaluates operands and arguments in no fixed order. Where the order can be observed,
// use separate statements or a braced list.
class Object {
public:
    Object() : handle_(py::none()) {}
    Object(py::object handle) : handle_(std::move(handle)) {}
    Object(const char* text);
    Object(const std::string& text);
    Object(Name name) : Object(borrow(name.whole())) {}
    template <std::floating_point T>
    Object(T number) : Object(steal(PyFloat_FromDouble(number))) {}
    template <std::integral T>
    Object(T number)
        : Object(steal(std::same_as<T, bool>     ? PyBool_FromLong(number)
                       : std::signed_integral<T> ? PyLong_FromLongLong(number)
                                                 : PyLong_FromUnsignedLongLong(number))) {}

    // Takes over the result of a C API call; null means that the call failed.
    static Object steal(PyObject* result);
    static Object borrow(PyObject* object) { return {py::reinterpret_borrow<py::object>(object)}; }
    PyObject* ptr() const { return handle_.ptr(); }
    PyObject* release() && { return handle_.release().ptr(); }

    bool is(const Object& other) const { return ptr() == other.ptr(); }
    bool is_none() const { return ptr() == Py_None; }
    explicit operator bool() const;

    // Follows a dotted path: `tsc.attr("packages.java")`.
    Object attr(Name path) const;
    void set_attr(Name name, const Object& value) const;

    Object operator[](const Object& key) const;
    void set_item(const Object& key, const Object& value) const;
    // `x[start:stop:step]`, with `{}` for a bound left out.
    Object slice(const Object& start, const Object& stop, const Object& step = {}) const;

    // `acf(x, kw("nlags", lags))`; keywords come last.
    template <class... Arguments>
    Object operator()(Arguments&&... arguments) const;
    // `x.call("a.b", ...)` is `x.a.b(...)`.
    template <class... Arguments>
    Object call(Name method, Arguments&&... arguments) const;
    // `f(*positional, **keywords)`, where `keywords` is a dict or None.
    Object apply(std::span<const Object> positional, const Object& keywords = {}) const;

    class Iterator;
    Iterator begin() const;
    std::default_sentinel_t end() const { return {}; }

    friend Object operator+(const Object& a, const Object& b) { return a.combine(PyNumber_Add, b); }
    friend Object operator-(const Object& a, const Object& b) { return a.combine(PyNumber_Subtract, b); }
    friend Object operator*(const Object& a, const Object& b) { return a.combine(PyNumber_Multiply, b); }
    friend Object operator/(const Object& a, const Object& b) { return a.combine(PyNumber_TrueDivide, b); }
    friend Object operator%(const Object& a, const Object& b) { return a.combine(PyNumber_Remainder, b); }
    friend Object operator==(const Object& a, const Object& b) { return a.compare(Py_EQ, b); }
    friend Object operator!=(const Object& a, const Object& b) { return a.compare(Py_NE, b); }
    friend Object operator<(const Object& a, const Object& b) { return a.compare(Py_LT, b); }
    friend Object operator<=(const Object& a, const Object& b) { return a.compare(Py_LE, b); }
    friend Object operator>(const Object& a, const Object& b) { return a.compare(Py_GT, b); }
    friend Object operator>=(const Object& a, const Object& b) { return a.compare(Py_GE, b); }
    Object operator-() const;

private:
    static constexpr std::size_t most_arguments = 8;

    Object combine(binaryfunc operation, const Object& other) const;
    Object compare(int relation, const Object& other) const;
    Object invoke(std::span<const Argument> arguments) const;
    Object invoke_method(Name path, std::span<const Argument> arguments) const;

    py::object handle_;
};

class Object::Iterator {
public:
    explicit Iterator(const Object& iterable);
    const Object& operator*() const { return *item_; }
    Iterator& operator++();
    bool operator==(std::default_sentinel_t) const { return !item_; }

private:
    Object iterator_;
    std::optional<Object> item_;
};

// One argument of a call.
struct Argument {
    Argument(Object value, PyObject* keyword = nullptr) : value(std::move(value)), keyword(keyword) {}

    Object value;
    PyObject* keyword;
};

inline Argument kw(Name keyword, Object value) { return {std::move(value), keyword.whole()}; }

template <class... Arguments>
Object Object::operator()(Arguments&&... arguments) const {
    static_assert(sizeof...(Arguments) <= most_arguments);
    const std::array<Argument, sizeof...(Arguments)> all{Argument(std::forward<Arguments>(arguments))...};
    return invoke(all);
}

template <class... Arguments>
Object Object::call(Name method, Arguments&&... arguments) const {
    static_assert(sizeof...(Arguments) <= most_arguments);
    const std::array<Argument, sizeof...(Arguments)> all{Argument(std::forward<Arguments>(arguments))...};
    return invoke_method(method, all);
}

// The built-in functions and displays of the same names.
Object list(std::initializer_list<Object> items = {});
Object tuple(std::span<const Object> items);
inline Object tuple(std::initializer_list<Object> items) { return tuple({items.begin(), items.size()}); }
Object dict(std::initializer_list<std::pair<Object, Object>> items = {});
Object str(const Object& value);
Object abs(const Object& value);
Object pow(const Object& base, const Object& exponent);
Object type(const Object& value);
Py_ssize_t len(const Object& value);
bool isinstance(const Object& value, const Object& cls);
bool contains(const Object& container, const Object& item);

// The C++ values of a real number and of a text.
double as_double(const Object& number);
std::string as_string(const Object& text);

// The items of an iterable, which must be exactly `count`.
std::vector<Object> exact_items(const Object& iterable, std::size_t count);

// `a, b = iterable` is `auto [a, b] = unpack<2>(iterable)`.
template <std::size_t Count>
std::array<Object, Count> unpack(const Object& iterable) {
    std::array<Object, Count> items;
    std::ranges::move(exact_items(iterable, Count), items.begin());
    return items;
}

}  // namespace velbrin
