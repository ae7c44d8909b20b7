#include "native/errors.h"

#include <new>
#include <stdexcept>

#include "native/lookup.h"

namespace velbrin {

void raise(Name cls, const Object& message) {
    const Object exception = global(cls)(message);
    PyErr_SetObject(type(exception).ptr(), exception.ptr());
    throw Error();
}

void raise(Name cls, const Object& message, const Error& caught, Context context) {
    const Object cause = caught.value();
    if (caught.trace()) cause.set_attr("__traceback__", caught.trace());

    const Object exception = global(cls)(message);
    if (!PyExceptionInstance_Check(exception.ptr())) {
        raise("TypeError", "exceptions must derive from BaseException");
    }
    exception.set_attr("__context__", cause);
    exception.set_attr("__suppress_context__", context == Context::hidden);
    // PyErr_SetObject would replace the context with whatever our caller happens to be handling.
    PyErr_Restore(type(exception).release(), Object(exception).release(), nullptr);
    throw Error();
}

bool matches(const Error& error, std::initializer_list<Name> classes) {
    return std::ranges::any_of(classes, [&](Name cls) { return error.matches(global(cls).ptr()); });
}

void set_python_error() noexcept {
    try {
        throw;
    } catch (Error& error) {
        // Whoever receives the error may keep the exception and drop the traceback that travels beside it
        // (JPype 1.4 does when the engine called us), so the exception carries it too. An exception that
        // comes back without one goes on from its own, and the user's frames stay at the bottom of it.
        PyObject* const exception = error.value().ptr();
        py::object trace = error.trace();
        if (PyExceptionInstance_Check(exception)) {
            if (trace) {
                PyException_SetTraceback(exception, trace.ptr());
            } else {
                trace = py::reinterpret_steal<py::object>(PyException_GetTraceback(exception));
            }
        }
        PyErr_Restore(error.type().inc_ref().ptr(), error.value().inc_ref().ptr(), trace.release().ptr());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::length_error&) {
        PyErr_NoMemory();
    } catch (const std::exception& defect) {
        PyErr_SetString(PyExc_SystemError, defect.what());
    }
}

}  // namespace velbrin
