/*
 * Gives up the GIL for the lifetime of a ReleasedGil, and parks a thread for good when asked.
 */
#include "native/interpreter.h"

#include <chrono>
#include <thread>
#include <utility>

namespace velbrin {

void park_thread() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

ReleasedGil::ReleasedGil() : released_(PyEval_SaveThread()) {}

ReleasedGil::~ReleasedGil() {
    if (released_) acquire();
}

void ReleasedGil::check_signals() {
    acquire();
    // Here released_ is null, so after a throw the destructor does not restore the thread state
    // twice.
    if (enter_python(PyErr_CheckSignals) != 0) throw py::error_already_set();
    released_ = PyEval_SaveThread();
}

void ReleasedGil::acquire() {
    enter_python([this] {
        PyEval_RestoreThread(std::exchange(released_, nullptr));
        return true;
    });
}

}  // namespace velbrin
