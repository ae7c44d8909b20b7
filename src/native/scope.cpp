/*
 * Binds definitions in a namespace dict: a module's go straight into its globals, a class's into a
 * dict that create hands to the metaclass. Methods pass through def, which may add the gate, then
 * through define, which makes and binds the function and remembers it for create. Names are looked
 * up through the current Frame, which execute_module provides for a module body.
 */
#include "native/scope.h"

#include "native/errors.h"
#include "native/gate.h"
#include "native/lookup.h"

namespace velbrin {

void Scope::arrange(std::initializer_list<Name> order) const {
    // A dict keeps insertion order, so popping a name and setting it again moves it to the end.
    for (Name name : order) set(name, names_.call("pop", name));
}

void Module::import(Name path) const {
    // For a path a.b, `__import__` returns the package a, and that is what gets bound.
    names_.set_item(Object::borrow(path.parts()[0]), global("__import__")(path));
}

void Module::import_as(Name path, Name alias) const { set(alias, import_module(path)); }

void Module::import_from(Name path, std::initializer_list<Name> names) const {
    for (Name name : names) set(name, velbrin::import_from(path, name));
}

void Module::def(const Function& function) const { set(function.name, make_function(function, "", {})); }

Class::Class(Header header) : Scope(dict()), header_(std::move(header)) {
    qualified_name_ = header_.enclosing.empty() ? "" : header_.enclosing + ".<locals>.";
    qualified_name_ += header_.name.text();
    set("__module__", global("__name__"));
    set("__qualname__", qualified_name_);
    if (!header_.doc.is_none()) set("__doc__", header_.doc);
}

Object Class::def(Function method, const Object& decorator) {
    if (header_.engine) method.body = through_gate(std::move(method.body));
    return define(std::move(method), decorator);
}

Object Class::define(Function method, const Object& decorator) {
    method.parameters.insert(method.parameters.begin(), "self");
    const Object function = make_function(method, qualified_name_ + ".", {});
    // Kept undecorated for create, since the class that set_defining_class needs does not exist
    // yet.
    methods_.push_back(function);
    set(method.name, decorator.is_none() ? function : decorator(function));
    return function;
}

void Class::property(Function getter) { def(std::move(getter), global("property")); }

void Class::stored_property(Name name, Name attribute, const Object& doc) {
    // Calls define, not def, and so skips the gate even when engine is set.
    define({.name = name, .doc = doc, .body = [attribute](Object self) { return self.attr(attribute); }},
           global("property"));
}

Object Class::create() const {
    const Object metaclass = header_.metaclass.is_none() ? global("type") : header_.metaclass;
    const Object cls = metaclass(header_.name, tuple(header_.bases), names_);
    for (const Object& method : methods_) set_defining_class(method, cls);
    return cls;
}

int execute_module(PyObject* module, void (*body)(const Module&)) {
    PyObject* result = return_to_python([&] {
        const Object globals = Object::borrow(PyModule_GetDict(module)), no_class;
        // The frame holds references to both objects, so they are declared before it and outlive
        // it.
        const Frame frame(globals, no_class);
        body(Module(globals));
        return Object();
    });
    Py_XDECREF(result);
    return result ? 0 : -1;
}

}  // namespace velbrin
