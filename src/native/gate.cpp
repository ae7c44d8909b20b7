#include "native/gate.h"

#include "native/lookup.h"

namespace velbrin {
namespace {

// Looked up once: the gate is the host's own, and nobody rebinds it. Never freed, so that no Python object
// outlives the interpreter.
const Object& gate_function(Name name) {
    return *new Object(import_from("velbrin.deps.kestrix._gate", name));
}

}  // namespace

Body through_gate(Body body) {
    const std::size_t arity = body.arity();
    return {arity, [body = std::move(body)](std::span<const Object> values) {
                static const Object& enter = gate_function("enter");
                static const Object& leave = gate_function("leave");
                enter();
                Object result;
                try {
                    result = body(values);
                } catch (...) {
                    // At exit this raises SystemExit in place of the failure.
                    leave();
                    throw;
                }
                leave();
                return result;
            }};
}

}  // namespace velbrin
