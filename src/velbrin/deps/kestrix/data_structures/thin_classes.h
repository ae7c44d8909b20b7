// The members that classes which only stand for an engine object have in common.
#pragma once

#include "native/native.h"

namespace velbrin {

// `return self.<path>()`, so the engine is asked anew each time.
inline Body forward_to(Name path) {
    return [path](const Object& self) { return self.call(path); };
}

// `[wrapper(each) for each in peers]`, the wrapper being a module-level name.
inline Object wrap_each(Name wrapper, const Object& peers) {
    const Object wrapped = list();
    for (const Object& each : peers) wrapped.call("append", global(wrapper)(each));
    return wrapped;
}

// Python's text for a Java text, or the `UnicodeDecodeError` of its UTF-16 units where it has none. JPype's
// own `str` decodes such a text into other characters, or fails as UTF-8, by release.
inline Object python_text_of(const Object& j_text) {
    return import_from("velbrin.deps.kestrix.data_structures.cross_language.values", "python_text")(j_text);
}

// `__str__` as the engine's rendering of the object in the attribute `peer`.
inline void define_str(Class& cls, Name peer) {
    cls.def({"__str__", {}, {}, [peer](const Object& self) {
                 return python_text_of(self.attr(peer).call("toString"));
             }});
}

// `__repr__` as whatever `__str__` gives, a subclass's included.
inline void define_repr(Class& cls) { cls.def({"__repr__", {}, {}, forward_to("__str__")}); }

}  // namespace velbrin
