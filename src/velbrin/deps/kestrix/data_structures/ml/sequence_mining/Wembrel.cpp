// The statistics of a frequent subsequence: a thin object over the engine's.
#include "Wembrel_help.h"
#include "velbrin/deps/kestrix/data_structures/thin_classes.h"

namespace velbrin {
namespace {

// The peer has to be stored first, since the second statement reaches it through `self`. The
// inter-arrival statistics become a Python list of wrappers, in the engine's order; if the engine
// has none to iterate over, the list is empty.
void init(const Object& self, const Object& j_statistics) {
    self.set_attr("_j_statistics", j_statistics);
    self.set_attr("_inter_arrival_statistics",
                  wrap_each("InterArrivalStatistics", self.call("_j_statistics.interArrivalStatistics")));
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Wembrel, module) {
    // `wrap_each` looks this class up by name for every element, so the name must be bound in this
    // module.
    module.import_from("velbrin.deps.kestrix.data_structures.ml.sequence_mining.InterArrivalStatistics",
                       {"InterArrivalStatistics"});

    Class statistics({.name = "Wembrel", .doc = help::statistics, .engine = true});
    statistics.def({"__init__", {"j_statistics"}, {}, init});
    statistics.property({"original_size", {}, help::original_size, forward_to("_j_statistics.originalSize")});
    statistics.property(
        {"binary_match_normalized_frequency",
         {},
         help::frequency,
         forward_to("_j_statistics.binaryMatchNormalizedFrequency")});
    // The ratio is the engine's own figure; it is not worked out here from the two properties
    // above.
    statistics.property({"coverage", {}, help::coverage, forward_to("_j_statistics.coverage")});
    statistics.stored_property("inter_arrival_statistics", "_inter_arrival_statistics", help::inter_arrivals);
    define_str(statistics, "_j_statistics");
    define_repr(statistics);
    statistics.define_in(module);
}
