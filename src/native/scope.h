// The bodies of modules and classes: the places where definitions are bound to names.
#pragma once

#include "native/function.h"
#include "native/object.h"

namespace velbrin {

class Scope {
public:
    void set(Name name, const Object& value) const { names_.set_item(name, value); }

    // Moves these names, all of them bound, to the end of the namespace in this order. A large module defines
    // its functions family by family, and lists them once in the order that `vars` shows.
    void arrange(std::initializer_list<Name> order) const;

protected:
    explicit Scope(Object names) : names_(std::move(names)) {}

    Object names_;
};

class Module : public Scope {
public:
    explicit Module(Object globals) : Scope(std::move(globals)) {}

    // `import path`, which binds the top package; `import path as alias`; `from path import names`.
    void import(Name path) const;
    void import_as(Name path, Name alias) const;
    void import_from(Name path, std::initializer_list<Name> names) const;

    void def(const Function& function) const;
};

// Collects a class body, then makes an ordinary Python class of it by calling the metaclass.
class Class : public Scope {
public:
    struct Header {
        Name name;
        std::vector<Object> bases = {};
        Object metaclass = {};
        Object doc = {};
        // For a class made inside a call: the qualified name of the function that makes it.
        std::string enclosing = {};
        // Whether its methods and properties call into the Java engine: each call then passes the gate
        // (native/gate.h). Stored properties never do.
        bool engine = false;
    };

    explicit Class(Header header);

    // A method. `self` is left out of the parameters, and is the body's first value. The decorator is a
    // callable such as `abc.abstractmethod`. Returns the undecorated function.
    Object def(Function method, const Object& decorator = {});

    // A read-only property, and one that only hands out an attribute.
    void property(Function getter);
    void stored_property(Name name, Name attribute, const Object& doc = {});

    Object create() const;

    // Creates the class and binds it in the module.
    void define_in(const Module& module) const { module.set(header_.name, create()); }

private:
    Object define(Function method, const Object& decorator);

    Header header_;
    std::string qualified_name_;
    std::vector<Object> methods_;
};

// Runs `body` as the top level of `module`. Its error, if any, is the error of the import.
int execute_module(PyObject* module, void (*body)(const Module&));

}  // namespace velbrin

// Begins the top level of the extension module `name`: `VELBRIN_MODULE(reducers, module) { ... }`.
#define VELBRIN_MODULE(name, module)                                                                  \
    namespace velbrin {                                                                               \
    static void top_level(const Module&);                                                             \
    }                                                                                                 \
    PyMODINIT_FUNC PyInit_##name() {                                                                  \
        int (*execute)(PyObject*) = [](PyObject* m) {                                                 \
            return velbrin::execute_module(m, velbrin::top_level);                                    \
        };                                                                                            \
        static PyModuleDef_Slot slots[] = {{Py_mod_exec, reinterpret_cast<void*>(execute)}, {}};      \
        static PyModuleDef definition = {PyModuleDef_HEAD_INIT, #name, {}, 0, {}, slots, {}, {}, {}}; \
        return PyModuleDef_Init(&definition);                                                         \
    }                                                                                                 \
    void velbrin::top_level(const Module& module)
