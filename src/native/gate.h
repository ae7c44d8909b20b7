// The gate between Python and the Java engine, which the interpreter's exit closes.
//
// At exit JPype stops the JVM and frees what its calls need, without waiting for the calls under way: a
// thread inside one then aborts the process or hangs it. So every call from Python into the engine is counted
// here, and the exit turns other threads away and waits, a while, for those inside. A pass costs an atomic
// add and one load: the gate runs on every call, and the calls that do little would otherwise cost twice as
// much.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <atomic>

#include "native/function.h"
#include "native/scope.h"

namespace velbrin {

// Where the process stands with the engine.
enum class Passage : int {
    open,
    // The exit has begun: only the exiting thread may use the engine, and nothing may start it.
    closed,
    // The JVM is stopping or has stopped: nobody may use it.
    stopped,
    // This is a child made by fork, and the JVM belongs to its parent.
    forked,
};

// One for the process, shared by every module; never freed, since threads parked at exit may still see it.
struct GateState {
    // The calls into the engine under way, on every thread.
    std::atomic<long> calls{0};
    std::atomic<Passage> passage{Passage::open};
    // The thread that runs the exit, and how many of the calls under way are its own. Both are written
    // before `passage` leaves `open`, and change only under the GIL.
    pthread_t closer{};
    long closer_calls = 0;
    // Whether the exit has begun; the JVM may also stop without it, where the program stops it.
    std::atomic<bool> exiting{false};
    // The process that started the JVM, or 0 before.
    pid_t jvm_process = 0;
    // How a child made by fork tells JPype that the JVM is not there (found once the JVM has started; null
    // where this JPype has no such entry point): JPype's Java side calls it as the JVM shuts down, with the
    // context that `jpype_context` points at.
    void (*jpype_stopped)(void* environment, void* cls, long long context) = nullptr;
    void* const* jpype_context = nullptr;
};

namespace gate_detail {
extern GateState* state;
GateState& find();
// What a call meets once the exit has begun. Each undoes its count before it raises.
void entered_late(GateState& gate);
void left_late(GateState& gate);
// Parks the thread, unless it is the exiting one.
void stay(const GateState& gate);
}  // namespace gate_detail

inline GateState& gate_state() {
    GateState* const state = gate_detail::state;
    return state ? *state : gate_detail::find();
}

// A call into the engine begins. Once the exit has begun, another thread than the exiting one gets
// SystemExit; once the JVM has stopped, the exiting thread gets RuntimeError.
inline void enter_engine() {
    GateState& gate = gate_state();
    // Counted before the passage is read, and the exit sets the passage before it reads the count: a
    // thread either sees the exit begun, or the exit sees it inside.
    gate.calls.fetch_add(1);
    if (gate.passage.load() != Passage::open) gate_detail::entered_late(gate);
}

// The call ends. A thread that was inside as the exit began gets SystemExit, which ends it as Python ends
// daemon threads, letting go of its locks on the way out.
inline void leave_engine() {
    GateState& gate = gate_state();
    gate.calls.fetch_sub(1);
    if (gate.passage.load() != Passage::open) gate_detail::left_late(gate);
}

// A thread comes back from Python code that the engine called. Once the JVM is stopping, any call of JPype's
// may crash or print, its conversion of a result included: such a thread never goes on, but stays parked
// here, as CPython 3.14 parks a daemon thread that outlives the interpreter.
inline void back_from_python() {
    const GateState& gate = gate_state();
    if (gate.passage.load() == Passage::stopped) gate_detail::stay(gate);
}

// `body` as one call into the engine.
Body through_gate(Body body);

// `body` as a call from the engine into Python, which stays (as `back_from_python` does) rather than give
// its result or its error back to JPype once the JVM is stopping. Each call of the user's code inside it
// is followed by `back_from_python` too, before anything that may call JPype.
Body from_engine(Body body);

// Makes the process's gate, and binds `_gate` in `module`: the object through which the host's Python code
// passes the gate (`with _gate:`) and the exit closes it.
void define_gate(const Module& module);

}  // namespace velbrin
