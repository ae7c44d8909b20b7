// The interface of readers that the engine asks for one range of time ticks at a time.
#include "native/native.h"

namespace velbrin {
namespace {

// By this contract, with observations at ticks 1, 5 and 9, an inclusive read from 3 to 6 also
// takes in 1 and 9, since neither end has an observation on it.
constexpr const char* read_help = R"(read the observations of a range

Parameters
----------
start : int
    the first time-tick of the range
end : int
    the last time-tick of the range
inclusive : bool
    if True, also read the nearest observation beyond an end that has none on it

Returns
-------
iterator
    an iterator to a set of observations between floor(start) and ceiling(end) of our source
)";

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Lomrey, module) {
    module.import("abc");
    // This lookup needs the import of `abc` above it.
    const Object abstract = global("abc.abstractmethod");
    // It takes `self` alone, so it fits the three methods without parameters; `read` needs a body
    // of four arguments.
    const auto nothing = [](Object) {};

    Class cls({
        .name = "Lomrey",
        .metaclass = global("abc.ABCMeta"),
        .doc = "an interface to represent reading time-series data from a data source",
    });
    const Function methods[] = {
        {"read", {"start", "end", "inclusive"}, read_help, [](Object, Object, Object, Object) {}},
        {"close", {}, "close the connection to the source", nothing},
        {"start", {}, "start reading data, and return the first time-tick of the source", nothing},
        {"end", {}, "end reading data, and return the last time-tick of the source", nothing},
    };
    // A subclass that overrides three of the four still cannot be instantiated: Python raises
    // `TypeError` until none is left abstract.
    for (const Function& method : methods) cls.def(method, abstract);
    cls.define_in(module);
}
