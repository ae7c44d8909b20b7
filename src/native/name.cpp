#include "native/name.h"

#include <array>
#include <cstdint>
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

const Interned& look_up(const char* text) {
    // Guarded by the GIL, and never destroyed: a daemon thread may still read it at exit.
    static auto& table = *new std::unordered_map<const char*, Interned>;
    if (const auto known = table.find(text); known != table.end()) return known->second;

    Interned entry{intern(text), {}};
    std::istringstream path(text);
    for (std::string part; std::getline(path, part, '.');) entry.parts.push_back(intern(part.c_str()));
    return table.emplace(text, std::move(entry)).first->second;
}

// A name is looked up several times for each value that an adapter converts, so the table has a cache in
// front of it, with one place for each text. The table's entries never move.
const Interned& interned(const char* text) {
    struct Recent {
        const char* text;
        const Interned* entry;
    };
    static std::array<Recent, 1024> recent{};
    // Texts lie side by side, unaligned: Fibonacci hashing spreads neighbours apart.
    const std::uint64_t hash = reinterpret_cast<std::uintptr_t>(text) * 0x9E3779B97F4A7C15u;
    Recent& slot = recent[hash >> 54];
    if (slot.text != text) slot = {text, &look_up(text)};
    return *slot.entry;
}

}  // namespace

PyObject* Name::whole() const { return interned(text_).whole; }

std::span<PyObject* const> Name::parts() const { return interned(text_).parts; }

}  // namespace velbrin
