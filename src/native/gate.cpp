#include "native/gate.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "native/errors.h"
#include "native/lookup.h"

namespace velbrin {
namespace {

constexpr const char* owner = "velbrin.deps.kestrix.exceptions";
constexpr const char* capsule_name = "velbrin.deps.kestrix.exceptions._gate_state";

bool exiting_thread(const GateState& gate) {
    return gate.passage.load() != Passage::open && pthread_equal(gate.closer, pthread_self());
}

// The calls under way on threads other than the exiting one.
long others_inside(const GateState& gate) {
    const long calls = gate.calls.load();
    return gate.passage.load() == Passage::open ? calls : calls - gate.closer_calls;
}

// The host's words for why a call is refused, looked up only when one is.
[[noreturn]] void refuse(PyObject* cls, const char* text) {
    const Object host = Object::steal(PyImport_ImportModule("velbrin.deps.kestrix._gate"));
    PyErr_SetObject(cls, Object::steal(PyObject_GetAttrString(host.ptr(), text)).ptr());
    throw Error();
}

[[noreturn]] void turn_away() {
    PyErr_SetNone(PyExc_SystemExit);
    throw Error();
}

}  // namespace

namespace gate_detail {

GateState* state = nullptr;

GateState& find() {
    // Imported already, by the package, except while the gate's own module loads.
    const Object module = Object::steal(PyImport_ImportModule(owner));
    const Object capsule = Object::steal(PyObject_GetAttrString(module.ptr(), "_gate_state"));
    auto* const found = static_cast<GateState*>(PyCapsule_GetPointer(capsule.ptr(), capsule_name));
    if (!found) throw Error();
    return *(state = found);
}

void entered_late(GateState& gate) {
    const Passage passage = gate.passage.load();
    if (passage == Passage::forked) {
        gate.calls.fetch_sub(1);
        refuse(PyExc_RuntimeError, "FORKED");
    }
    if (exiting_thread(gate) && passage == Passage::closed) {
        ++gate.closer_calls;
        return;
    }
    gate.calls.fetch_sub(1);
    // The JVM was stopped by the program itself, not by the exit.
    if (!gate.exiting.load()) refuse(PyExc_RuntimeError, "STOPPED");
    if (exiting_thread(gate)) refuse(PyExc_RuntimeError, "EXITED");
    turn_away();
}

void stay(const GateState& gate) {
    if (exiting_thread(gate)) return;
    PyEval_SaveThread();
    park_thread();
}

void left_late(GateState& gate) {
    if (gate.passage.load() == Passage::forked || !gate.exiting.load()) return;
    if (exiting_thread(gate)) {
        --gate.closer_calls;
        return;
    }
    turn_away();
}

}  // namespace gate_detail

Body through_gate(Body body) {
    const std::size_t arity = body.arity();
    return {arity, [body = std::move(body)](std::span<const Object> values) {
                enter_engine();
                Object result;
                try {
                    result = body(values);
                } catch (...) {
                    // At exit this raises SystemExit in place of the failure.
                    leave_engine();
                    throw;
                }
                leave_engine();
                return result;
            }};
}

Body from_engine(Body body) {
    const std::size_t arity = body.arity();
    return {arity, [body = std::move(body)](std::span<const Object> values) {
                Object result;
                try {
                    result = body(values);
                } catch (...) {
                    back_from_python();
                    throw;
                }
                // Last, after every conversion that may run Python code and so let the exit go on.
                back_from_python();
                return result;
            }};
}

namespace {

// The object through which Python code passes the gate. A type of the C API, since `with` looks its
// methods up on every pass.
struct PyGate {
    PyObject_HEAD
};

template <class Code>
PyObject* answer(Code code) {
    return return_to_python([&] {
        code();
        return Object();
    });
}

PyObject* gate_enter(PyObject*, PyObject*) { return answer(enter_engine); }

PyObject* gate_exit(PyObject*, PyObject* const*, Py_ssize_t) { return answer(leave_engine); }

PyObject* gate_admit(PyObject*, PyObject*) {
    return answer([] {
        enter_engine();
        leave_engine();
    });
}

// Begins the exit on the calling thread; false where it had begun already, or where the JVM is the parent's.
PyObject* gate_close(PyObject*, PyObject*) {
    GateState& gate = gate_state();
    if (gate.passage.load() != Passage::open) Py_RETURN_FALSE;
    gate.closer = pthread_self();
    gate.closer_calls = 0;
    gate.exiting.store(true);
    gate.passage.store(Passage::closed);
    Py_RETURN_TRUE;
}

// The JVM is about to stop, whether at exit or because the program stops it: from now on nobody uses it.
// False in a child made by fork, which must not stop its parent's JVM.
PyObject* gate_stop(PyObject*, PyObject*) {
    GateState& gate = gate_state();
    if (gate.passage.load() == Passage::forked) Py_RETURN_FALSE;
    gate.passage.store(Passage::stopped);
    Py_RETURN_TRUE;
}

// JPype's entry point that marks its context stopped, so that a child made by fork can make every later use
// of JPype's objects there fail at once, and have JPype skip what it does with the JVM as objects are freed
// and threads end. There JPype's own objects (a number that `reduce` gave) would call a JVM whose other
// threads are gone, and JPype 1.8 detaches a thread that it knew as the thread ends: both may wait for ever
// on a lock that one of those threads held at the fork.
void find_jpype_stop(GateState& gate) {
    const Object jpype = Object::steal(PyImport_ImportModule("_jpype"));
    const Object path = Object::steal(PyObject_GetAttrString(jpype.ptr(), "__file__"));
    const char* const file = PyUnicode_AsUTF8(path.ptr());
    if (!file) throw Error();
    void* library = nullptr;
    // Without the GIL: the loader's lock may be held by a thread that waits for it (threadpoolctl's scan).
    Py_BEGIN_ALLOW_THREADS;
    library = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    Py_END_ALLOW_THREADS;
    if (!library) return;
    void* const stopped = dlsym(library, "Java_org_jpype_JPypeContext_onShutdown");
    void* const context = dlsym(library, "JPContext_global");
    if (!stopped || !context) return;
    gate.jpype_stopped = reinterpret_cast<decltype(gate.jpype_stopped)>(stopped);
    gate.jpype_context = static_cast<void* const*>(context);
}

PyObject* gate_started(PyObject*, PyObject*) {
    GateState& gate = gate_state();
    gate.jvm_process = getpid();
    try {
        find_jpype_stop(gate);
    } catch (const Error&) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* gate_others_inside(PyObject*, PyObject*) { return PyLong_FromLong(others_inside(gate_state())); }

// Waits up to `seconds` for the other threads to leave the engine, without the GIL, so that they can.
PyObject* gate_wait(PyObject*, PyObject* argument) {
    const double seconds = PyFloat_AsDouble(argument);
    if (seconds == -1.0 && PyErr_Occurred()) return nullptr;
    const GateState& gate = gate_state();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Py_BEGIN_ALLOW_THREADS;
    while (others_inside(gate) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    Py_END_ALLOW_THREADS;
    // As time.sleep does, so that Ctrl-C ends the wait here, whether or not the interpreter's loop has
    // noticed it yet.
    if (PyErr_CheckSignals() < 0) return nullptr;
    Py_RETURN_NONE;
}

PyObject* gate_passage(PyObject*, PyObject*) {
    static constexpr const char* names[] = {"open", "closed", "stopped", "forked"};
    return PyUnicode_FromString(names[static_cast<int>(gate_state().passage.load())]);
}

PyMethodDef gate_methods[] = {
    {"__enter__", gate_enter, METH_NOARGS, "Begin a call into the engine."},
    {"__exit__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(gate_exit)), METH_FASTCALL,
     "End a call into the engine."},
    {"admit", gate_admit, METH_NOARGS,
     "Refuse the calling thread as a call into the engine would be refused."},
    {"close", gate_close, METH_NOARGS, "Begin the exit on the calling thread."},
    {"stop", gate_stop, METH_NOARGS, "Tell the gate that the JVM is about to stop."},
    {"started", gate_started, METH_NOARGS, "Tell the gate that this process has started the JVM."},
    {"others_inside", gate_others_inside, METH_NOARGS, "The calls under way on other threads."},
    {"wait", gate_wait, METH_O, "Wait up to so many seconds for the other threads to leave."},
    {"passage", gate_passage, METH_NOARGS, "open, closed, stopped or forked."},
    {},
};

PyType_Slot gate_slots[] = {
    {Py_tp_methods, gate_methods},
    {Py_tp_doc, const_cast<char*>("The gate between Python and the engine.")},
    {},
};

PyType_Spec gate_spec = {
    .name = "velbrin.deps.kestrix._gate.Gate",
    .basicsize = sizeof(PyGate),
    .itemsize = 0,
    .flags = Py_TPFLAGS_DEFAULT,
    .slots = gate_slots,
};

// Only the thread that called fork goes on in the child, and the JVM, if any, stays with the parent.
void after_fork_in_child() {
    GateState& gate = gate_state();
    gate.calls.store(0);
    gate.closer_calls = 0;
    if (gate.jvm_process == 0 || gate.jvm_process == getpid()) return;
    gate.passage.store(Passage::forked);
    if (gate.jpype_stopped && *gate.jpype_context)
        gate.jpype_stopped(nullptr, nullptr, reinterpret_cast<long long>(*gate.jpype_context));
}

}  // namespace

void define_gate(const Module& module) {
    static GateState* const shared = [] {
        auto* const created = new GateState();
        pthread_atfork(nullptr, nullptr, after_fork_in_child);
        return created;
    }();
    gate_detail::state = shared;
    module.set("_gate_state", Object::steal(PyCapsule_New(shared, capsule_name, nullptr)));
    const Object type = Object::steal(PyType_FromSpec(&gate_spec));
    module.set("_gate", Object::steal(PyObject_CallNoArgs(type.ptr())));
}

}  // namespace velbrin
