// Values on their way between Python and the engine.
#include "members.h"

namespace velbrin {
namespace {

// A kind of engine value that has a Python form. The type code lets a caller skip the search for the kind.
struct Kind {
    int type_code;
    Name java_class;  // Below the context's `packages`.
    Object (*to_python)(const Object& tsc, const Object& value);
};

constexpr int unconverted = 0;

// A segment is also an observation collection, so the order matters. The members are read in the order in
// which they are passed, so that an error names the first that fails.
constexpr Kind kinds[] = {
    {2, "time_series.core.utils.Segment",
     [](const Object& tsc, const Object& v) {
         const Object cls = global("Segment");
         const Object start = v.call("start");
         return cls(tsc, v, start, v.call("end"));
     }},
    {3, "time_series.core.utils.ObservationCollection",
     [](const Object& tsc, const Object& v) { return global("BoundQuillon")(tsc, v); }},
    {4, "time_series.core.observation.Observation",
     [](const Object& tsc, const Object& v) {
         const Object cls = global("Observation");
         const Object time_tick = v.call("getTimeTick");
         return cls(tsc, time_tick, v.call("getValue"));
     }},
    {5, "time_series.core.utils.Pair",
     [](const Object&, const Object& v) { return tuple({v.call("left"), v.call("right")}); }},
    {6, "time_series.core.utils.Prediction",
     [](const Object& tsc, const Object& v) { return global("Prediction")(tsc, v); }},
    {7, "java.lang.String", [](const Object&, const Object& v) { return global("python_text")(v); }},
};

bool is_java_object(const Object& value) { return isinstance(value, global("JObject")); }

// Roughly what the engine's heap spends on values converted by this thread since the heap was last asked
// whether it has run out, in bytes. A large value asks often enough that the engine's reserve outlasts the
// work between two questions.
thread_local std::size_t converted_bytes = 0;
constexpr std::size_t bytes_between_checks = std::size_t{1} << 20;

// `what` names the value being converted, with a place for its size.
void account(std::size_t bytes, const char* what, std::size_t size) {
    converted_bytes += bytes;
    if (converted_bytes < bytes_between_checks) return;
    converted_bytes = 0;
    const Object check = import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "check");
    check(Object(what).call("format", size));
}

Object cast_to_python(Object self, Object value, Object type_code) {
    const bool search = type_code.is_none();
    if (search ? !is_java_object(value) : bool(type_code == unconverted)) return tuple({value, unconverted});

    const Object tsc = self.attr("_tsc");
    for (const Kind& kind : kinds) {
        if (search ? isinstance(value, tsc.attr("packages").attr(kind.java_class))
                   : bool(type_code == kind.type_code)) {
            return tuple({kind.to_python(tsc, value), kind.type_code});
        }
    }
    return search ? tuple({value, unconverted}) : Object();
}

Object cast_to_java(Object self, Object value) {
    // Most values of a series are numbers, plain or boxed, which would fail every test below. A NumPy float64
    // is a float too, and reaches the engine as one.
    if (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr())) return value;

    const auto is = [&](Name cls) { return isinstance(value, global(cls)); };
    if (is("Segment")) return value.attr("_j_segment");
    if (is("BoundQuillon")) return value.attr("_j_observations");
    if (is("Observation")) return value.attr("_j_observation");
    if (is("list")) return self.call("convert_to_java_list", value);
    if (is("tuple")) {
        const Object pair = self.attr("_tsc.packages.time_series.core.utils.Pair");
        const Object left = python_scalar(value[0]);
        return pair(left, python_scalar(value[1]));
    }
    if (is("dict")) return self.call("convert_to_java_map", value);
    if (is("Prediction")) return value.attr("_j_prediction");
    if (is("str")) {
        const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(value.ptr()));
        account(2 * length + 48, "a text of {:,} characters", length);
        return global("JString")(value);
    }
    return python_scalar(value);
}

Object to_java_collection(const Object& self, Name java_class, const Object& items) {
    const std::size_t size = static_cast<std::size_t>(len(items));
    const Object collection = self.attr("_tsc.packages.java.util").call(java_class, size);
    for (const Object& item : items) {
        // A boxed number and its place in the collection.
        account(24, "a list of {:,} items", size);
        const Object add = collection.attr("add");
        add(self.call("cast_to_j_if_necessary", item));
    }
    return collection;
}

Object to_java_map(Object self, Object python_dict) {
    const Object map = self.call("_tsc.packages.java.util.HashMap");
    const std::size_t size = static_cast<std::size_t>(len(python_dict));
    for (const Object& item : python_dict.call("items")) {
        account(64, "a dict of {:,} items", size);
        const auto [key, value] = unpack<2>(item);
        const Object put = map.attr("put");
        // The key is handed on as it is, but a NumPy key as the Python value that it stands for.
        const Object j_key = python_scalar(key);
        put(j_key, self.call("cast_to_j_if_necessary", value));
    }
    return map;
}

Object to_java_array(Object, Object values, Object python_type) {
    const Object element_types = dict({
        {global("str"), global("JString")},
        {global("int"), global("JInt")},
        {global("float"), global("JDouble")},
        {global("bool"), global("JBoolean")},
    });
    return global("JArray")(element_types.call("get", python_type, global("JObject")))(values);
}

}  // namespace

void define_conversions(Class& bridge) {
    bridge.def({
        .name = "is_instance_of_java_class",
        .parameters = {"obj", "fully_qualified_class"},
        .body = [](Object, Object value, Object name) { return type(value).attr("__name__") == name; },
    });
    bridge.def({
        .name = "is_java_obj",
        .parameters = {"obj"},
        .body = [](Object, Object value) { return is_java_object(value); },
    });
    bridge.def(
        {.name = "convert_to_primitive_java_array",
         .parameters = {"values", "type_in"},
         .body = through_gate(to_java_array)});
    bridge.def(
        {.name = "convert_to_java_map", .parameters = {"python_dict"}, .body = through_gate(to_java_map)});
    bridge.def({
        .name = "convert_to_java_list",
        .parameters = {"python_list"},
        .body = through_gate(
            [](Object self, Object items) { return to_java_collection(self, "ArrayList", items); }),
    });
    bridge.def({
        .name = "convert_to_java_set",
        .parameters = {"python_list"},
        .body = through_gate(
            [](Object self, Object items) { return to_java_collection(self, "HashSet", items); }),
    });
    // These two run for every value that the engine hands Python or takes back, always within a call that has
    // passed the gate already.
    bridge.def(
        {.name = "cast_to_py_if_necessary", .parameters = {"obj", {"obj_type", {}}}, .body = cast_to_python});
    bridge.def({.name = "cast_to_j_if_necessary", .parameters = {"obj"}, .body = cast_to_java});

    const Object builder = bridge.def({
        .name = "builder",
        .body = [](Object self) { return global("Gantrel")(self.attr("_tsc")); },
    });
    builder.set_attr("__annotations__", dict({{"return", global("TSBuilder")}}));
}

}  // namespace velbrin
