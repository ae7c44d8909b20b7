// Entering and leaving the interpreter.
#pragma once

#include <pybind11/pybind11.h>

namespace velbrin {

namespace py = pybind11;

[[noreturn]] void park_thread();

// Calls a function of the C API that may run Python code or wait for the GIL.
//
// At exit CPython ends a daemon thread that asks for the GIL by unwinding its stack. Our frames would then
// release their objects without the GIL, so such a thread is parked instead, as CPython 3.14 does itself.
template <class Api, class... Arguments>
auto enter_python(Api api, Arguments... arguments) {
    struct Watch {
        bool returned = false;
        ~Watch() {
            if (!returned) park_thread();
        }
    } watch;
    auto result = api(arguments...);
    watch.returned = true;
    return result;
}

// Lets other threads run while a kernel works. No Python object may be touched while one exists.
class ReleasedGil {
public:
    ReleasedGil();
    ~ReleasedGil();
    ReleasedGil(const ReleasedGil&) = delete;
    ReleasedGil& operator=(const ReleasedGil&) = delete;

    // Runs the pending signal handlers, and throws what they raise: KeyboardInterrupt for Ctrl-C. It has to
    // wait for the GIL, so a kernel calls it some tens of times a second and no more.
    void check_signals();

private:
    void acquire();

    PyThreadState* released_;
};

}  // namespace velbrin
