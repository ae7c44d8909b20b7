// Raising and catching Python errors.
#pragma once

#include "native/object.h"

namespace velbrin {

// A Python exception on its way through C++.
using Error = py::error_already_set;

// `raise cls(message)`, the class being a module-level or built-in name.
[[noreturn]] void raise(Name cls, const Object& message);

// The same inside an `except` block that caught `caught`, which becomes the new error's context. Hiding it
// is `raise ... from None`.
enum class Context { shown, hidden };
[[noreturn]] void raise(Name cls, const Object& message, const Error& caught,
                        Context context = Context::shown);

// Whether `except classes:` would catch the error. The names are looked up only now, as Python does.
bool matches(const Error& error, std::initializer_list<Name> classes);

// `try: return attempt()`, `except classes: return fallback`.
template <class Attempt>
Object value_or(const Object& fallback, std::initializer_list<Name> classes, Attempt attempt) {
    try {
        return attempt();
    } catch (const Error& error) {
        if (!matches(error, classes)) throw;
        return fallback;
    }
}

// Where the interpreter calls us: gives the new reference that `body` returns, or sets the error that it
// throws and gives null.
void set_python_error() noexcept;
template <class Body>
PyObject* return_to_python(Body body) {
    try {
        return Object(body()).release();
    } catch (const std::exception&) {
        set_python_error();
        return nullptr;
    }
}

}  // namespace velbrin
