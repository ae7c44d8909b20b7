// One time tick with its value, and the engine's observation of the two.
#include "native/native.h"

namespace velbrin {
namespace {

constexpr const char* class_help = R"(Basic storage unit for a single time-series observation

Attributes
----------
time_tick : int
    the time-tick associated with this observation
value : any
    the value associated with this observation; of a tuple, the engine keeps the first two items

Examples
--------
>>> from velbrin.deps import kestrix
>>> kestrix.observation(1, 1)
TimeStamp: 1     Value: 1
)";

// Observations that this thread has given engine peers since it last asked whether the engine's heap has run
// out. A program that keeps them fills the heap one peer at a time, with no bulk conversion to ask, and a
// full heap keeps Java's collector busy without end. A peer holds about 40 bytes of the heap, so the reserve
// outlasts the peers between two questions by far, and the question costs each observation a fraction of a
// nanosecond.
thread_local unsigned peers_since_check = 0;
constexpr unsigned peers_between_checks = 4096;

void account_peer() {
    if (++peers_since_check < peers_between_checks) return;
    peers_since_check = 0;
    import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "check")("more observations");
}

void initialize(Object self, Object tsc, Object time_tick, Object value) {
    account_peer();
    self.set_attr("_tsc", tsc);
    self.set_attr("_time_tick", time_tick);
    self.set_attr("_value", value);
    const Object j_value = tsc.call("java_bridge.cast_to_j_if_necessary", value);
    try {
        self.set_attr("_j_observation",
                      tsc.call("packages.time_series.core.observation.Observation", time_tick, j_value));
    } catch (const Error& error) {
        if (!matches(error, {"Exception"})) throw;
        raise("TypeError", "Not supportted type for `value`", error, Context::hidden);
    }
}

// An observation read from a computed collection holds the engine form of its value, and builds its engine
// peer only when first asked for it: most readers want the tick and the value alone.
Object peer_on_demand(Object self, Object name) {
    if (bool(name == Object("_j_observation")) && contains(self.attr("__dict__"), Object("_j_value"))) {
        account_peer();
        const Object peer = self.call("_tsc.packages.time_series.core.observation.Observation",
                                      self.attr("_time_tick"), self.attr("_j_value"));
        self.set_attr("_j_observation", peer);
        return peer;
    }
    raise("AttributeError", Object("'Observation' object has no attribute '") + name + Object("'"));
}

// The engine's text of the observation, read as a computed value is: a text in it that Python cannot hold
// raises `TSErrorWithMessage`.
Object read_text(const Object& self, const Object& j_text) {
    return import_from("velbrin.deps.kestrix.data_structures.cross_language.values", "read_value")(
        self.attr("_tsc"), j_text);
}

Object text(Object self) {
    const Object peer = self.attr("_j_observation");
    return peer.is_none() ? "" : read_text(self, peer.call("toString"));
}

Object equals(Object self, Object other) {
    for (Name field : std::initializer_list<Name>{"time_tick", "value"}) {
        if (!global("hasattr")(other, field)) return global("NotImplemented");
        if (!(self.attr(field) == other.attr(field))) return false;
    }
    return true;
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Observation, module) {
    Class cls({.name = "Observation", .doc = class_help, .engine = true});
    cls.def(
        {.name = "__init__", .parameters = {"tsc", {"time_tick", -1}, {"value", {}}}, .body = initialize});
    cls.def({
        .name = "__call__",
        .parameters = {"timestamp", "value"},
        .body = [](Object self, Object timestamp, Object value) {
            return global("Observation")(self.attr("_tsc"), timestamp, value);
        },
    });
    cls.stored_property("time_tick", "_time_tick", "int: the time-tick associated with this observation");
    cls.stored_property("value", "_value", "any: the value associated with this observation");
    cls.def({
        .name = "_to_human_readable_str",
        .parameters = {"j_trs"},
        .body = [](Object self, Object j_trs) {
            return read_text(self, self.call("_j_observation.toString", j_trs));
        },
    });
    cls.def({.name = "__getattr__", .parameters = {"name"}, .body = peer_on_demand});
    cls.def({.name = "__str__", .body = text});
    cls.def({.name = "__repr__", .body = text});
    cls.def({.name = "__eq__", .parameters = {"other"}, .body = equals});
    cls.define_in(module);
}
