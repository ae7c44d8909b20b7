#pragma once

#include <Python.h>

#include <span>

namespace velbrin {

// An identifier, or a dotted path of them, known at compile time. Its Python strings are made and
// interned on first use, and found again by the address of the text.
class Name {
public:
    consteval Name(const char* text) : text_(text) {}

    constexpr const char* text() const { return text_; }

    // Borrowed references that last as long as the process.
    PyObject* whole() const;
    std::span<PyObject* const> parts() const;

private:
    const char* text_;
};

}  // namespace velbrin
