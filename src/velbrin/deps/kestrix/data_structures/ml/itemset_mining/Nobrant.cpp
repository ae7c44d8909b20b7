// The item-set matcher: a thin object over the engine's.
#include "Nobrant_help.h"
#include "native/native.h"

namespace velbrin {
namespace {

void init(const Object& self, const Object& tsc, const Object& j_matcher) {
    self.set_attr("_tsc", tsc);
    self.set_attr("_j_matcher", j_matcher);
}

// The two kinds of item set keep their engine peer under different attributes, `_j_fis` and
// `_j_dis`, so the type has to be settled before the peer is reached. Anything that is not a
// `FrequentItemSet` is read as a discriminatory one and fails on the missing attribute if it is
// neither.
Object find_matches(const Object& self, const Object& itemset, const Object& py_series) {
    const bool frequent = isinstance(
        itemset, import_from("velbrin.deps.kestrix.data_structures.ml.itemset_mining.FrequentItemSet",
                             "FrequentItemSet"));
    const Object engine_matches = self.attr("_j_matcher.matches");
    const Object j_item_set = frequent ? itemset.call("_j_fis.itemSet") : itemset.call("_j_dis.itemSet");
    const Object matching = engine_matches(j_item_set, py_series.attr("_j_observations"));
    // No match comes back from Java as null, which JPype gives as `None`; it is returned unwrapped
    // so that callers can test for it.
    return matching.is_none() ? matching : global("BoundQuillon")(self.attr("_tsc"), matching);
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Nobrant, module) {
    module.import_from("velbrin.deps.kestrix.data_structures.observations.BoundQuillon", {"BoundQuillon"});

    Class matcher({.name = "Nobrant", .doc = help::matcher, .engine = true});
    matcher.def({"__init__", {"tsc", "j_matcher"}, {}, init});
    matcher.def({"matches", {"itemset", "py_series"}, help::matches, find_matches});
    matcher.define_in(module);
}
