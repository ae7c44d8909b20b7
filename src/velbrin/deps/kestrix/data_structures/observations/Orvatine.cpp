// A materialized collection of segments.
#include "native/native.h"

namespace velbrin {
namespace {

Object bridge(const Object& self) { return self.attr("_tsc.java_bridge"); }

// `factory` names the kind of engine function that the Python callable is to stand for, and it has
// to suit the engine method that receives the result.
Object adapter(const Object& self, Name factory, const Object& func) {
    return bridge(self).attr("java_implementations").call(factory, func);
}

// Shared path of the operations below: call the engine method on this object's observations and
// wrap what it returns, with the same context, in the named class. The class is looked up by name
// at call time, so `Orvatine` can be named before the module has defined it. A subclass instance
// gets a plain `Orvatine` back, not its own type.
template <class... Arguments>
Object derive(const Object& self, Name result_class, Name engine_method, const Arguments&... arguments) {
    const Object cls = global(result_class);
    const Object tsc = self.attr("_tsc");
    return cls(tsc, self.attr("_j_observations").call(engine_method, arguments...));
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Orvatine, module) {
    module.import_from("velbrin.deps.kestrix.data_structures.observations.BoundMultiQuillon",
                       {"BoundMultiQuillon"});
    // The base class is looked up as soon as `Class` is constructed below, so this import must
    // come first.
    module.import_from("velbrin.deps.kestrix.data_structures.observations.BoundQuillon", {"BoundQuillon"});

    Class cls({.name = "Orvatine", .bases = {global("BoundQuillon")}, .engine = true});
    cls.def({
        .name = "__init__",
        .parameters = {"tsc", "j_observations"},
        .body = [](Object self, Object tsc, Object j_observations) {
            // The base initializer runs first; the two assignments after it make sure that the
            // attributes `derive` reads hold these arguments, whatever the base stored.
            super(self).call("__init__", tsc, j_observations);
            self.set_attr("_tsc", tsc);
            self.set_attr("_j_observations", j_observations);
        },
    });
    cls.def({
        .name = "add_segment_annotation",
        .parameters = {"key", "annotation_reducer"},
        .body = [](Object self, Object key, Object reducer) {
            // Both arguments go to the engine as given, without an adapter, so the reducer must
            // already be something the engine accepts.
            return derive(self, "Orvatine", "addSegmentAnnotation", key, reducer);
        },
    });
    cls.def({
        .name = "transform_segments",
        .parameters = {"unary_transform", {"annotation_mapper", {}}},
        .body = [](Object self, Object transform, Object mapper) {
            // Without a mapper the engine method is called with one argument rather than with a
            // null second one, which selects a different Java overload.
            if (mapper.is_none()) return derive(self, "Orvatine", "transformSegments", transform);
            // A Python dict is not a Java map, so it is converted before the call.
            const Object j_mapper = bridge(self).call("convert_to_java_map", mapper);
            return derive(self, "Orvatine", "transformSegments", transform, j_mapper);
        },
    });
    cls.def({
        .name = "filter",
        .parameters = {"func"},
        .body = [](Object self, Object func) {
            return derive(self, "Orvatine", "filter", adapter(self, "FilterFunction", func));
        },
    });
    cls.def({
        .name = "map_segments",
        .parameters = {"func"},
        .body = [](Object self, Object func) {
            // The function is adapted as a binary one, unlike the key function of `flatten`, which
            // is unary.
            return derive(self, "Orvatine", "mapSegments", adapter(self, "BinaryMapFunction", func));
        },
    });
    // Flattening leaves the segment classes: the result is a `BoundMultiQuillon`, so the segment
    // operations of this class do not follow it in a chain.
    cls.def({
        .name = "flatten",
        .parameters = {{"key_func", {}}},
        .body = [](Object self, Object key_func) {
            if (key_func.is_none()) return derive(self, "BoundMultiQuillon", "flatten");
            return derive(self, "BoundMultiQuillon", "flatten", adapter(self, "UnaryMapFunction", key_func));
        },
    });
    cls.define_in(module);
}
