// Finding names at the moment of the call, as Python code does.
#pragma once

#include "native/object.h"

namespace velbrin {

// Says which module, and which class if any, the code running on this thread belongs to. Every call of one of
// our functions makes one, and so does the loading of a module. The caller keeps both objects alive.
class Frame {
public:
    Frame(const Object& globals, const Object& cls);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    static const Frame& current();

    const Object& globals;
    const Object& cls;

private:
    const Frame* caller_;
    int depth_;
};

// A module-level name, else a built-in one, else NameError. A dotted path goes on through attributes.
Object global(Name path);

// `super()` in a method.
Object super(const Object& self);

// What `import path as name` and `from path import name` would bind.
Object import_module(Name path);
Object import_from(Name path, Name name);

}  // namespace velbrin
