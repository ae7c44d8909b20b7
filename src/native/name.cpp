#include "native/name.h"

#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "native/interpreter.h"

namespace velbrin {
namespace {

struct Interned {
    PyObject* whole;
    std::vector<PyObject*> parts;
};

PyObject* intern(const char* text) {
    PyObject* string = PyUnicode_InternFromString(text);
    if (!string) throw py::error_already_set();
    return string;
}

const Interned& interned(const char* text) {
    // Guarded by the GIL, and never destroyed: a daemon thread may still read it at exit.
    static auto& table = *new std::unordered_map<const char*, Interned>;
    if (const auto known = table.find(text); known != table.end()) return known->second;

    Interned entry{intern(text), {}};
    std::istringstream path(text);
    for (std::string part; std::getline(path, part, '.');) entry.parts.push_back(intern(part.c_str()));
    return table.emplace(text, std::move(entry)).first->second;
}

}  // namespace

PyObject* Name::whole() const { return interned(text_).whole; }

std::span<PyObject* const> Name::parts() const { return interned(text_).parts; }

}  // namespace velbrin
