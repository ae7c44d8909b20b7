// The error types of the time-series package, and the gate that decides, as the interpreter exits, which
// calls into the engine fail, and with which error. Every module that calls the engine finds the gate here:
// this module imports nothing, so the package can load it first.
#include "native/native.h"

VELBRIN_MODULE(exceptions, module) {
    define_gate(module);

    const Class base({
        .name = "TSError",
        .bases = {global("Exception")},
        .doc = "\n    The base time-series error which will occur if an exception is raised when using "
               "velbrin.deps.kestrix\n    ",
    });
    base.define_in(module);

    Class with_message({
        .name = "TSErrorWithMessage",
        .bases = {global("TSError")},
        .doc = "\n    an extension to the base time-series error which contains a message\n    ",
    });
    with_message.def({
        .name = "__init__",
        .parameters = {{"message", ""}, {"original_exception", {}}},
        .body = [](Object self, Object message, Object original) {
            self.set_attr("_message", message);
            super(self).call("__init__", original.is_none() ? message : message + ": %s" % original);
            self.set_attr("original_exception", original);
        },
    });
    with_message.def({.name = "__str__", .body = [](Object self) { return self.attr("_message"); }});
    with_message.define_in(module);
}
