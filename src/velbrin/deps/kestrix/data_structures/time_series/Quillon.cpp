// The lazily evaluated, immutable time series. Its operations only describe new series to the engine, which
// computes values when they are asked for.
#include "operations/families.h"
#include "operations/help.h"

// The class is assembled in steps: the constructor here, then the methods that each family adds to
// the same `cls`, then their arrangement, and last its definition in the module. A new family
// needs a declaration in families.h and a call here.
VELBRIN_MODULE(Quillon, module) {
    module.import("datetime");
    module.import_from("velbrin.deps.kestrix.data_structures.io.QuillonWriter", {"QuillonWriter"});
    module.import_from("velbrin.deps.kestrix.exceptions", {"TSErrorWithMessage"});

    Class cls({.name = "Quillon", .doc = help::series, .engine = true});
    // Constructing a series just stores the engine's series, the context and the optional time
    // reference system, which stays `None` if not given. No values are fetched.
    cls.def({
        .name = "__init__",
        .parameters = {"tsc", "j_ts", {"trs", {}}},
        .body = [](Object self, Object tsc, Object j_ts, Object trs) {
            self.set_attr("_j_ts", j_ts);
            self.set_attr("_tsc", tsc);
            self.set_attr("_trs", trs);
        },
    });
    define_time_reference(cls);
    // A family may add several methods: this one gives `map_observation`, `map`, `map_with_index`,
    // `flatmap` and `filter`, and `define_filling` gives `fillna` and `resample`. The list passed
    // to `arrange` names them all, which is why that call follows the last family.
    define_element_wise(cls);
    define_structure(cls);
    define_filling(cls);
    define_transforms(cls);
    define_segmentations(cls);
    define_joins(cls);
    define_materialization(cls);
    define_summaries(cls);
    define_output(cls);
    define_forecasting(cls);

    // clang-format off
    cls.arrange({
        "trs", "write", "with_trs", "map_observation", "map", "map_with_index", "flatmap", "filter", "fillna",
        "transform", "concat", "__add__", "to_segments", "segment", "segment_by", "segment_by_time",
        "segment_by_anchor", "segment_by_changepoint", "segment_by_marker", "lag", "shift", "resample",
        "inner_align", "full_align", "left_align", "right_align", "left_outer_align", "right_outer_align",
        "inner_join", "full_join", "left_join", "right_join", "left_outer_join", "right_outer_join",
        "forecast", "describe", "cache", "uncache", "count", "reduce", "collect", "get_values", "materialize",
        "print", "to_df", "find", "__getitem__", "__iter__", "__str__", "__repr__", "__len__",
    });
    // clang-format on
    cls.define_in(module);
}
