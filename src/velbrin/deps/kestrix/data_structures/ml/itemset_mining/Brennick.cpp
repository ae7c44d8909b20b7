// The discriminatory item-set model: a thin object over the engine's.
#include "Brennick_help.h"
#include "velbrin/deps/kestrix/data_structures/thin_classes.h"

namespace velbrin {
namespace {

// The attribute is read on every call, so the members follow whatever model `adopt` stored last.
Object peer(const Object& self) { return self.attr("_j_model"); }

// This goes through `_tsc`, which must therefore be set before anything is serialized or restored.
Object connector(const Object& self) {
    return self.attr("_tsc.packages.time_series.ml.itemset_mining.PythonConnector");
}

// Construction and unpickling share this step. The model is stored first because `peer` reads it
// back on the next line. The item sets are wrapped once, here, whereas `min_support` and its like
// ask the engine at each access.
void adopt(const Object& self, const Object& j_model) {
    self.set_attr("_j_model", j_model);
    self.set_attr("_dis_list", wrap_each("DiscriminatoryItemSet", peer(self).call("discriminatoryItemSets")));
}

void init(const Object& self, const Object& tsc, const Object& j_model) {
    self.set_attr("_tsc", tsc);
    adopt(self, j_model);
}

Object creation_date(const Object& self) { return peer(self).call("creationDate").call("toString"); }

Object metadata(const Object& self) { return python_text_of(peer(self).call("metadata")); }

// The engine works on the observations behind `series`, so the argument must carry
// `_j_observations`; a plain list does not.
Object score(const Object& self, const Object& series, const Object& threshold) {
    const Object engine_score = peer(self).attr("score");
    // JPype would take the real part of a NumPy complex for the engine's double.
    return engine_score(series.attr("_j_observations"), python_scalar(threshold));
}

void save(const Object& self, const Object& path) {
    // Looking up the method before opening the file means that an object without a model fails
    // here, with an existing file still untouched.
    const Object engine_save = peer(self).attr("save");
    // Only a `str` is opened as a file here. Whatever else is passed goes to the engine as it is,
    // and closing it remains the caller's task.
    if (!isinstance(path, global("str"))) {
        engine_save(path);
        return;
    }
    // Java's `FileOutputStream` empties an existing file as it opens it, so a save that fails
    // later does not leave the old contents in place.
    const Object stream = self.call("_tsc.packages.java.io.FileOutputStream", path);
    try {
        engine_save(stream);
    } catch (const Error&) {
        // A failure to close must not hide why saving failed.
        value_or({}, {"Exception"}, [&] { return stream.call("close"); });
        throw;
    }
    // On the successful path the close is not shielded: an error here may mean that data was not
    // written, so it reaches the caller.
    stream.call("close");
}

// The pickled state is the serialized model alone, turned into a Python `str` because a Java
// string belongs to the running JVM. The context and the wrapped item sets are left out, and
// `set_state` makes them anew.
Object get_state(const Object& self) {
    return dict({{"j_model", str(connector(self).call("serializeBrennick", peer(self)))}});
}

// Unpickling does not run `__init__`, so the context is obtained here, and first, since
// `connector` reads it to deserialize the model.
void set_state(const Object& self, const Object& state) {
    self.set_attr("_tsc", import_from("velbrin.deps.kestrix.data_structures.context", "get_or_create")());
    adopt(self, connector(self).call("deserializeBrennick", state["j_model"]));
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Brennick, module) {
    // `wrap_each` finds the wrapper by its name in this module, so the import has to bind exactly
    // that name.
    module.import_from("velbrin.deps.kestrix.data_structures.ml.itemset_mining.DiscriminatoryItemSet",
                       {"DiscriminatoryItemSet"});

    Class model({.name = "Brennick", .doc = help::model, .engine = true});
    model.def({"__init__", {"tsc", "j_model"}, {}, init});

    model.property({"min_support", {}, help::min_support, forward_to("_j_model.minSupport")});
    model.property({"item_set_matcher", {}, help::item_set_matcher, forward_to("_j_model.nobrant")});
    model.property({"creation_date", {}, help::creation_date, creation_date});
    model.stored_property("discriminatory_item_sets", "_dis_list", help::discriminatory_item_sets);
    model.property({"metadata", {}, help::metadata, metadata});

    model.def({"score", {"series", {"threshold", 0.0}}, help::score, score});
    model.def({"save", {"path"}, help::save, save});
    model.def({"__getstate__", {}, {}, get_state});
    model.def({"__setstate__", {"d"}, {}, set_state});
    define_str(model, "_j_model");
    model.define_in(module);
}
