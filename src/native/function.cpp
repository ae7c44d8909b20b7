/*
 * Builds Python callables whose code is a C++ body. make_function checks the body against its
 * parameters, fills a State and hangs it on a garbage-collected Instance of one static type. When
 * Python calls that object, call binds the arguments behind the captured objects in a reused
 * vector and runs the body under a Frame holding the function's globals and class. The attributes
 * read and write the same State, so a changed name or doc shows at the next read. C++ exceptions
 * in calls and getters pass through return_to_python and reach the interpreter as Python errors.
 */
#include "native/function.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

#include "native/errors.h"
#include "native/lookup.h"

namespace velbrin {
namespace {

struct State {
    Signature signature;
    Body body;
    std::vector<Object> captured;
    Object globals, name, qualified_name, module, doc, annotations, cls = {};

    // The collector learns of the State's references only through this list. An Object field added
    // to State has to be added here too, or a cycle running through it is never found and never
    // freed.
    template <class Visit>
    void for_each_reference(Visit visit) {
        for (Object& object : captured) visit(object);
        for (Object* object :
             {&signature.defaults, &globals, &name, &qualified_name, &module, &doc, &annotations, &cls}) {
            visit(*object);
        }
    }
};

// The head has to stay first, since the same address is used as PyObject* and as Instance*. The
// State sits behind a pointer because PyObject_GC_New hands out raw memory and runs no C++
// constructor.
struct Instance {
    PyObject head;
    vectorcallfunc vectorcall;
    PyObject* dict;
    PyObject* weak_references;
    State* state;
};

Instance& instance(PyObject* self) { return *reinterpret_cast<Instance*>(self); }

State& state(PyObject* self) { return *instance(self).state; }

// The values of a call, in a vector that an earlier call on the thread left empty: most calls do little, and
// the allocation would be a good part of their cost. Calls nest, so each takes one of its own.
class CallValues {
public:
    // With no spare left, as on a thread's first call or in a call nested deeper than any before,
    // the vector starts empty and joins the spares afterwards.
    CallValues() {
        if (!spare_.empty()) {
            values_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    ~CallValues() {
        // Cleared before it goes back: dropping the last reference to an object can run Python
        // code that calls another of these functions, and that call must not pick up a vector
        // still being emptied.
        values_.clear();
        spare_.push_back(std::move(values_));
    }
    CallValues(const CallValues&) = delete;
    CallValues& operator=(const CallValues&) = delete;

    std::vector<Object>& operator*() { return values_; }

private:
    std::vector<Object> values_;
    // Emptied by each call before it ends, so it holds no Python object when the thread ends.
    static thread_local std::vector<std::vector<Object>> spare_;
};

thread_local std::vector<std::vector<Object>> CallValues::spare_;

PyObject* call(PyObject* self, PyObject* const* arguments, std::size_t flags, PyObject* keywords) {
    return return_to_python([&] {
        const State& function = state(self);
        // Declared ahead of the values, so it is destroyed after them: finalizers that run as the
        // arguments are released still find this frame in place.
        const Frame frame(function.globals, function.cls);
        // The flags can carry PY_VECTORCALL_ARGUMENTS_OFFSET in their top bit beside the count, so
        // they can't be used as a length directly.
        const auto positional = static_cast<std::size_t>(PyVectorcall_NARGS(flags));
        CallValues call_values;
        std::vector<Object>& values = *call_values;
        values.reserve(function.body.arity());
        values.insert(values.end(), function.captured.begin(), function.captured.end());
        function.signature.bind(function.qualified_name, {arguments, positional}, keywords, values);
        return function.body(values);
    });
}

// Looked up on a class, `object` is null and the function itself comes back as a new reference;
// looked up on an instance, it becomes a bound method.
PyObject* bind_to_instance(PyObject* self, PyObject* object, PyObject*) {
    return object && object != Py_None ? PyMethod_New(self, object) : Object::borrow(self).release();
}

PyObject* represent(PyObject* self) {
    return PyUnicode_FromFormat("<function %S at %p>", state(self).qualified_name.ptr(), self);
}

// A text as the reduction makes pickle and copy treat the function as a module-level name.
PyObject* reduce(PyObject* self, PyObject*) { return Object(state(self).qualified_name).release(); }

// Py_VISIT expands to code that uses the names `visit` and `arg`, so these parameters must keep
// them. A nonzero result has to end the traversal and be returned, hence no further visits after
// the first failure.
int traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(instance(self).dict);
    int failure = 0;
    state(self).for_each_reference([&](const Object& object) {
        if (!failure) failure = visit(object.ptr(), arg);
    });
    return failure;
}

// A cycle through what else the function holds also passes through a dict or a class, and is broken there.
int clear(PyObject* self) {
    Py_CLEAR(instance(self).dict);
    State& function = state(self);
    function.name = function.qualified_name = function.module = function.doc = function.annotations = {};
    return 0;
}

void deallocate(PyObject* self) {
    // Untracked first, so that a collection started by the releases below can't traverse an object
    // whose state is already gone.
    PyObject_GC_UnTrack(self);
    if (instance(self).weak_references) PyObject_ClearWeakRefs(self);
    Py_CLEAR(instance(self).dict);
    delete instance(self).state;
    PyObject_GC_Del(self);
}

// `Read` may be a pointer to a State member or a function taking a State; std::invoke accepts
// both.
template <auto Read>
PyGetSetDef read_only(const char* name) {
    const auto get = [](PyObject* self, void*) {
        return return_to_python([&] {
            const State& function = state(self);
            const Frame frame(function.globals, function.cls);
            return std::invoke(Read, function);
        });
    };
    return {name, get, nullptr, nullptr, nullptr};
}

template <Object State::* Member, PyTypeObject* Required = &PyBaseObject_Type>
PyGetSetDef writable(const char* name) {
    const auto set = [](PyObject* self, PyObject* value, void*) {
        // Deleting an attribute arrives as a null value and counts as setting None. So `del
        // f.__doc__` leaves None, while `del f.__name__` raises TypeError, None being no str.
        if (!value) value = Py_None;
        if (!PyObject_TypeCheck(value, Required)) {
            PyErr_Format(PyExc_TypeError, "this attribute must be set to a %s object", Required->tp_name);
            return -1;
        }
        state(self).*Member = Object::borrow(value);
        return 0;
    };
    return {name, read_only<Member>(name).get, set, nullptr, nullptr};
}

Object defaults(const State& function) { return function.signature.defaults; }
Object keyword_only_defaults(const State&) { return {}; }
Object signature(const State& function) { return function.signature.describe(function.annotations); }

// A static type, because a heap type keeps its own `__module__` and `__doc__` where the attributes of its
// instances have to be.
PyTypeObject* function_type() {
    static PyGetSetDef attributes[] = {
        writable<&State::name, &PyUnicode_Type>("__name__"),
        writable<&State::qualified_name, &PyUnicode_Type>("__qualname__"),
        writable<&State::module>("__module__"),
        writable<&State::doc>("__doc__"),
        writable<&State::annotations, &PyDict_Type>("__annotations__"),
        read_only<defaults>("__defaults__"),
        read_only<keyword_only_defaults>("__kwdefaults__"),
        read_only<signature>("__signature__"),
        {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, nullptr, nullptr},
        {},
    };
    static PyMethodDef methods[] = {{"__reduce__", reduce, METH_NOARGS, nullptr}, {}};
    static PyTypeObject type = [] {
        PyTypeObject type{};
        // PyVarObject_HEAD_INIT expands to a braced initializer with a trailing comma, which fits
        // inside an array's braces but not in an assignment.
        const PyVarObject head[] = {PyVarObject_HEAD_INIT(nullptr, 0)};
        type.ob_base = head[0];
        type.tp_name = "velbrin.function";
        type.tp_basicsize = sizeof(Instance);
        // The method-descriptor flag lets the interpreter call `obj.f(x)` as `f(obj, x)` without
        // making a bound method, so bind_to_instance must keep meaning just that.
        type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL |
                        Py_TPFLAGS_METHOD_DESCRIPTOR;
        type.tp_vectorcall_offset = offsetof(Instance, vectorcall);
        type.tp_dictoffset = offsetof(Instance, dict);
        type.tp_weaklistoffset = offsetof(Instance, weak_references);
        type.tp_call = PyVectorcall_Call;
        type.tp_descr_get = bind_to_instance;
        type.tp_repr = represent;
        type.tp_traverse = traverse;
        type.tp_clear = clear;
        type.tp_dealloc = deallocate;
        type.tp_getset = attributes;
        type.tp_methods = methods;
        return type;
    }();
    // Runs on every call, but returns at once when the type is ready; after a failure the next
    // call tries again.
    if (PyType_Ready(&type) < 0) throw Error();
    return &type;
}

}  // namespace

Object make_function(const Function& function, const std::string& prefix, std::span<const Object> captured) {
    const std::string qualified_name = prefix + function.name.text();
    // One captured object and two parameters need a body of arity 3. The body indexes its values
    // unchecked, so a mismatch has to stop here.
    if (function.body.arity() != captured.size() + function.parameters.size()) {
        throw std::logic_error("the body of " + qualified_name + " does not match its parameters");
    }
    const Object& globals = Frame::current().globals;
    auto state = std::make_unique<State>(State{
        .signature = Signature(function.parameters),
        .body = function.body,
        .captured = {captured.begin(), captured.end()},
        .globals = globals,
        .name = function.name,
        .qualified_name = qualified_name,
        .module = globals.call("get", "__name__"),
        .doc = function.doc,
        .annotations = dict(),
    });
    // Until release() below, the unique_ptr frees the State if readying the type or this
    // allocation fails.
    Instance* self = PyObject_GC_New(Instance, function_type());
    if (!self) throw Error();
    self->vectorcall = call;
    self->dict = self->weak_references = nullptr;
    self->state = state.release();
    // Tracked last, because traverse follows `state` and `dict`, which hold garbage until they are
    // set.
    PyObject_GC_Track(self);
    return Object::steal(&self->head);
}

// The cast behind state() is unchecked: `function` must be an object that make_function returned.
void set_defining_class(const Object& function, const Object& cls) { state(function.ptr()).cls = cls; }

}  // namespace velbrin
