// Operations that evaluate a series down to one result.
#include "series.h"

namespace velbrin {
namespace {

// Takes a reducer, or another series followed by a reducer. The check for arguments sits inside
// `guarded`, so even its ValueError reaches the caller as a `TSErrorWithMessage` with the
// ValueError as context.
Object reduce(Object self, Object args) {
    return guarded("reducing", [&] {
        if (!args) raise("ValueError", "must provide at least one argument");
        const Object j_reduce = peer(self).attr("reduce");
        if (len(args) == 1) return holdable(self, j_reduce(args[0]));
        const Object other = peer(args[0]);
        return holdable(self, j_reduce(other, args[1]));
    });
}

// Judges by the first value alone. The types are compared by identity, so a bool, although a
// subclass of int, does not count as a number.
bool starts_with_number(const Object& observations) {
    // An empty series has no first observation to ask, and so gets the general description.
    if (observations.call("is_empty")) return false;
    const Object first_type = type(observations.call("first").attr("value"));
    return first_type.is(global("float")) || first_type.is(global("int"));
}

Object describe(Object self) {
    // Materializing evaluates the series once just to choose the branch; the engine call that
    // follows works on the engine series, not on the materialized values.
    if (starts_with_number(self.call("materialize"))) {
        const Object cls = import_from("velbrin.deps.kestrix.data_structures.NumStats", "NumStats");
        const Object reducer = engine(self, "transforms.reducers.math.MathReducers.describeNumeric")();
        const Object tsc = self.attr("_tsc");
        return cls(tsc, peer(self).call("reduce", reducer));
    }
    const Object cls = import_from("velbrin.deps.kestrix.data_structures.Stats", "Stats");
    const Object tsc = self.attr("_tsc");
    return cls(tsc, peer(self).call("describe"));
}

}  // namespace

void define_summaries(Class& cls) {
    cls.def({
        .name = "count",
        .parameters = {{"inclusive", false}},
        .doc = help::count,
        .body = [](Object self, Object inclusive) {
            // Unlike `reduce`, failures other than Java's OutOfMemoryError pass through unchanged.
            return telling_out_of_memory([&] { return peer(self).call("count", python_scalar(inclusive)); });
        },
    });
    // Uses the default of `count`, so `len()` counts with `inclusive` false.
    cls.def({.name = "__len__", .body = [](Object self) { return self.call("count"); }});
    cls.def({.name = "reduce", .parameters = {"*args"}, .doc = help::reduce, .body = reduce});
    cls.def({.name = "describe", .doc = help::describe, .body = describe});
}

}  // namespace velbrin
