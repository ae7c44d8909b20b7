// The builder of observation collections.
#include "native/native.h"

namespace velbrin {
namespace {

// A tuple is read as (time tick, value), and only its first two elements are looked at; anything
// else must carry `_j_observation`. The value goes through the bridge while the time tick is
// handed on as it is: (5, "a") reaches the engine as 5 and a JString.
Object add(Object self, Object observation) {
    const Object j_add = self.attr("_j_builder.add");
    if (isinstance(observation, global("tuple"))) {
        const Object time_tick = observation[0];
        const Object convert = self.attr("_tsc.java_bridge.cast_to_j_if_necessary");
        const Object value = observation[1];
        j_add(time_tick, convert(value));
    } else {
        j_add(observation.attr("_j_observation"));
    }
    return self;
}

Object add_all(Object self, Object observations) {
    const Object cls =
        import_from("velbrin.deps.kestrix.data_structures.observations.Observation", "Observation");
    // Only the first element is tested, and an empty collection adds nothing: a collection needs indexing
    // and iteration, but no length.
    Object first;
    try {
        first = observations[0];
    } catch (const Error& error) {
        // Only an IndexError counts as empty. A dict without the key 0 raises KeyError, which goes
        // on to the caller.
        if (!matches(error, {"IndexError"})) throw;
        return self;
    }
    // The first element decides for the whole collection. After a first pair, each later item is
    // indexed and rebuilt as a tuple, so two-element lists work here although `add` itself takes
    // only tuples.
    const bool pairs = !isinstance(first, cls);
    for (const Object& item : observations) {
        // Looked up on the object for each item, so a subclass that overrides `add` sees every
        // element.
        const Object add = self.attr("add");
        add(pairs ? tuple({item[0], item[1]}) : item);
    }
    return self;
}

// Fills in whichever of the two is None: a start time alone gets a granularity of 1 ms, a
// granularity alone starts at 1970-01-01 without a time zone.
Object time_reference(const Object& tsc, Object granularity, Object start_time) {
    const Object datetime = import_module("datetime");
    const Object cls = import_from("velbrin.deps.kestrix.data_structures.observations.TRS", "TRS");
    if (granularity.is_none()) granularity = datetime.call("timedelta", kw("milliseconds", 1));
    if (start_time.is_none()) start_time = datetime.call("datetime", 1970, 1, 1);
    return cls(tsc, granularity, start_time);
}

Object result(Object self, Object granularity, Object start_time) {
    // One of the two is enough to ask for a time reference system; only with neither is the
    // engine's `result` called without arguments.
    const bool plain = granularity.is_none() && start_time.is_none();
    const Object j_trs = plain ? Object() : time_reference(self.attr("_tsc"), granularity, start_time);
    const Object cls =
        import_from("velbrin.deps.kestrix.data_structures.observations.BoundQuillon", "BoundQuillon");
    const Object tsc = self.attr("_tsc"), j_result = self.attr("_j_builder.result");
    return cls(tsc, plain ? j_result() : j_result(j_trs));
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Gantrel, module) {
    // Has to come before the class, whose base is looked up among the module's globals.
    module.import_from("velbrin.deps.kestrix.data_structures.observations.TSBuilder", {"TSBuilder"});

    Class cls({
        .name = "Gantrel",
        .bases = {global("TSBuilder")},
        .doc = "a mutable builder for creating an observation collection",
        .engine = true,
    });
    cls.def({
        .name = "__init__",
        .parameters = {"tsc"},
        .body = [](Object self, Object tsc) {
            // This body sets only `_j_builder`; `_tsc`, which `add` and `result` read, is left to
            // the base's initialiser.
            super(self).call("__init__", tsc);
            self.set_attr("_j_builder", tsc.call("packages.time_series.core.utils.TSBuilder"));
        },
    });
    cls.def({
        .name = "add",
        .parameters = {"observation"},
        .doc = "add an Observation or a (time-tick, value) tuple, and return this builder",
        .body = add,
    });
    // The engine is asked each time, so no count kept in Python can fall out of step after `clear`
    // or `add`.
    cls.def({.name = "__len__", .body = [](Object self) { return self.call("_j_builder.size"); }});
    cls.def({
        .name = "result",
        .parameters = {{"granularity", {}}, {"start_time", {}}},
        .doc =
            "return the observations added so far as a BoundQuillon\n\n"
            "Given a granularity (a timedelta, default 1 ms) or a start time (a datetime, default 1970-01-01),\n"
            "the collection has that time reference system.",
        .body = result,
    });
    cls.def({
        .name = "clear",
        .doc = "remove all observations, and return this builder",
        .body = [](Object self) {
            self.call("_j_builder.clear");
            // Returning the builder allows chains such as `builder.clear().add(x)`.
            return self;
        },
    });
    cls.def({
        .name = "is_empty",
        .doc = "tell whether this builder holds no observation",
        .body = [](Object self) { return self.call("_j_builder.isEmpty"); },
    });
    cls.def({
        .name = "add_all",
        .parameters = {"observations"},
        .doc = "add a sequence of Observations or of (time-tick, value) pairs, and return this builder",
        .body = add_all,
    });
    cls.define_in(module);
}
