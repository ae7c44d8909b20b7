// Calls from Python into the Java engine, which the host counts so that the interpreter can exit whatever
// other threads do in the engine.
#pragma once

#include "native/function.h"

namespace velbrin {

// `body` as one call into the engine: the host's gate counts the calling thread in before it and out after
// it. Once the interpreter exits, a thread other than the exiting one gets SystemExit at either end.
Body through_gate(Body body);

}  // namespace velbrin
