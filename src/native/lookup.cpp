/*
 * Resolves names as running Python code would, against the module and class of the innermost
 * Frame. Frames on one thread form a stack linked through caller_: the constructor pushes and the
 * destructor pops, so they must end in reverse order of creation. Every lookup here except
 * import_module needs a live Frame.
 */
#include "native/lookup.h"

#include <stdexcept>

#include "native/errors.h"

namespace velbrin {
namespace {

thread_local const Frame* innermost = nullptr;

PyObject* find(PyObject* names, PyObject* name) {
    PyObject* found = PyDict_GetItemWithError(names, name);
    // Null alone means that the name is absent; only a set error makes it a failure.
    if (!found && PyErr_Occurred()) throw Error();
    return found;
}

}  // namespace

Frame::Frame(const Object& globals, const Object& cls)
    : globals(globals), cls(cls), caller_(innermost), depth_(innermost ? innermost->depth_ + 1 : 1) {
    // CPython's own limit for calls from C to C is sized for smaller stack frames than ours.
    if (depth_ > std::min(Py_GetRecursionLimit(), 500)) {
        // At a recursion limit of 1000 the bound is 500: depth starts at 1, so frame 501 is
        // refused first.
        PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded");
        throw Error();
    }
    // Linked in only after the check, because a constructor that throws gets no destructor call to
    // unlink it.
    innermost = this;
}

Frame::~Frame() { innermost = caller_; }

const Frame& Frame::current() {
    if (!innermost) throw std::logic_error("a name was looked up outside any function");
    return *innermost;
}

Object global(Name path) {
    const auto parts = path.parts();
    PyObject* head = find(Frame::current().globals.ptr(), parts[0]);
    if (!head) head = find(PyEval_GetBuiltins(), parts[0]);
    if (!head) {
        PyErr_Format(PyExc_NameError, "name '%U' is not defined", parts[0]);
        throw Error();
    }
    Object found = Object::borrow(head);
    for (PyObject* part : parts.subspan(1)) {
        found = Object::steal(enter_python(PyObject_GetAttr, found.ptr(), part));
    }
    return found;
}

Object super(const Object& self) { return global("super")(Frame::current().cls, self); }

Object import_module(Name path) { return Object::steal(enter_python(PyImport_Import, path.whole())); }

Object import_from(Name path, Name name) {
    // A non-empty list of names makes `__import__` return the last module of a dotted path, not
    // the top package.
    const Object module = global("__import__")(path, Frame::current().globals, Object(), tuple({name}));
    try {
        return module.attr(name);
    } catch (const Error& error) {
        if (!error.matches(PyExc_AttributeError)) throw;
        raise("ImportError", Object("cannot import name %r from %r") % tuple({name, path}), error,
              Context::hidden);
    }
}

}  // namespace velbrin
