// Adapters around the sources that the engine reads from.
#include "adapters.h"

namespace velbrin {
namespace {

// Conversion goes through the adapter's own `_java_bridge`, so an adapter whose methods call this
// must have that attribute. The stream reader, which sets `keeps_bridge` to false, does not call
// it.
Object to_java_list(const Object& self, const Object& items) {
    return self.call("_java_bridge.convert_to_java_list", items);
}

// `answer` turns what the reader's `read` returned into the answer to the engine.
Adapter ranged_reader(Object (*answer)(const Object& self, const Object& observations)) {
    // Captures the function pointer by value, so the body stays valid after ranged_reader has
    // returned. A callback given as `answer` must itself capture nothing, or it would not convert
    // to that pointer.
    const auto read = [answer](Object self, Object start, Object end, Object inclusive) {
        return answer(self, after_python(self.call("_py_reader.read", start, end, inclusive)));
    };
    return {
        .parameter = "py_reader",
        .attribute = "_py_reader",
        .methods = {
            {"read", {"start", "end", "inclusive_bounds"}, {}, read},
            {"close", {}, {}, [](Object self) { after_python(self.call("_py_reader.close")); }},
            {"start",
             {},
             {},
             [](Object self) { return python_scalar(after_python(self.call("_py_reader.start"))); }},
            {"end", {}, {}, [](Object self) {
                 return python_scalar(after_python(self.call("_py_reader.end")));
             }},
        },
    };
}

}  // namespace

// Hands the engine its own objects: each observation is replaced by its `_j_observation`, in the
// order read. Three observations give a Java list of three peers, and an empty read gives an empty
// list.
Adapter listing_reader() {
    return ranged_reader([](const Object& self, const Object& observations) {
        const Object peers = list();
        for (const Object& observation : observations)
            peers.call("append", observation.attr("_j_observation"));
        return to_java_list(self, peers);
    });
}

Adapter iterating_reader() {
    return ranged_reader([](const Object& self, const Object& observations) {
        // `list` drains what the reader returned before the conversion, so a generator has run to
        // its end before the engine takes the first item from the iterator.
        return to_java_list(self, global("list")(observations)).call("iterator");
    });
}

Adapter stream_reader() {
    // Both isFinite and isFinished answer with this and never ask the Python reader, so the engine
    // is always told that the stream is unbounded and not yet done.
    const auto never = [](Object) { return false; };
    return {
        .parameter = "py_reader",
        .attribute = "_py_reader",
        .keeps_bridge = false,
        .methods = {
            {"parse",
             {"message"},
             {},
             [](Object self, Object raw) {
                 // The engine's `parse` and `read` map to the underscored `_parse` and `_read` of
                 // the Python object, not to methods of the same name.
                 return python_scalar(after_python(self.call("_py_reader._parse", raw)));
             }},
            {"read",
             {},
             {},
             [](Object self) { return python_scalar(after_python(self.call("_py_reader._read"))); }},
            {"isFinite", {}, {}, never},
            {"isFinished", {}, {}, never},
        },
    };
}

Adapter message_supplier() {
    // The supplier is itself the callable: it is called without arguments, and its result must be
    // something that converts to a Java list.
    const auto get = [](Object self) { return to_java_list(self, after_python(self.call("_py_supplier"))); };
    return {.parameter = "py_supplier", .attribute = "_py_supplier", .methods = {{"get", {}, {}, get}}};
}

}  // namespace velbrin
