// One frequent subsequence: a thin object over the engine's.
#include "Kelvara_help.h"
#include "velbrin/deps/kestrix/data_structures/thin_classes.h"

namespace velbrin {
namespace {

// The sequence and the statistics are wrapped once, at construction, so repeated reads need no
// further engine calls. `sequence_id` is not stored and is asked of the engine each time.
void init(const Object& self, const Object& j_fss) {
    self.set_attr("_j_fss", j_fss);
    self.set_attr("_sequence", global("ItemSetSequence")(j_fss.call("sequence")));
    self.set_attr("_statistics", global("Wembrel")(j_fss.call("statistics")));
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Kelvara, module) {
    // `init` looks up both wrapper classes by name in this module when an object is made, so these
    // imports must bind the names it uses.
    module.import_from("velbrin.deps.kestrix.data_structures.ml.sequence_mining.Wembrel", {"Wembrel"});
    module.import_from("velbrin.deps.kestrix.data_structures.ml.sequence_mining.ItemSetSequence",
                       {"ItemSetSequence"});

    Class subsequence({.name = "Kelvara", .doc = help::subsequence, .engine = true});
    subsequence.def({"__init__", {"j_fss"}, {}, init});
    subsequence.stored_property("sequence", "_sequence", help::sequence);
    subsequence.property({"sequence_id", {}, help::sequence_id, forward_to("_j_fss.sequenceID")});
    subsequence.stored_property("statistics", "_statistics", help::statistics);
    define_str(subsequence, "_j_fss");
    // This relies on the `__str__` defined just before, which renders the engine object in
    // `_j_fss`.
    define_repr(subsequence);
    subsequence.define_in(module);
}
