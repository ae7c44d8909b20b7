// The interface of readers that pull a stream of messages from their source.
#include "native/native.h"

// The constructor builds an engine reader that calls back into Python. A `_read` or `_parse` goes
// to that reader, which holds adapters around this object's own `poll` and `parse`, so a concrete
// reader supplies those two methods and leaves the underscored ones alone.
VELBRIN_MODULE(Drawvane, module) {
    module.import("abc");

    Class cls({
        .name = "Drawvane",
        .metaclass = global("abc.ABCMeta"),
        .doc =
            "the interface for reading stream time-series data in motion from a data source, where the data is\n"
            "pulled to the reader",
        .engine = true,
    });
    // A subclass with its own `__init__` has to call this one, because `_j_reader`, which `_read`
    // and `_parse` go through, is set here.
    cls.def({
        .name = "__init__",
        .body = [](Object self) {
            const Object tsc = import_from("velbrin.deps.kestrix.data_structures.context", "get_or_create")();
            self.set_attr("_tsc", tsc);
            const Object factories = tsc.attr("java_bridge.java_implementations");
            // `self.attr` yields the bound method of the concrete class. It is looked up now, so
            // assigning another `parse` to the object later does not reach the adapter.
            const Object parser = factories.call("UnaryMapFunctionResultingInOptional", self.attr("parse"));
            const Object supplier = factories.call("IteratorMessageSupplier", self.attr("poll"));
            self.set_attr("_j_reader",
                          tsc.call("packages.time_series.streaming.io.PythonDrawvane", parser, supplier));
        },
    });
    cls.def({
        .name = "_parse",
        .parameters = {"message"},
        .body = [](Object self, Object message) { return self.call("_j_reader.parse", message); },
    });
    cls.def({.name = "_read", .body = [](Object self) { return self.call("_j_reader.read"); }});

    const Function abstract_methods[] = {
        {"parse",
         {"message"},
         "parse a message into an Observation, or None if that fails",
         [](Object, Object) {}},
        {"poll", {}, "fetch the latest messages from the source, as a list of messages", [](Object) {}},
    };
    // Under `ABCMeta`, the decorator makes Python refuse to create an object until a subclass
    // overrides both methods, so the empty bodies are mere placeholders.
    for (const Function& method : abstract_methods) cls.def(method, global("abc.abstractmethod"));
    cls.define_in(module);
}
