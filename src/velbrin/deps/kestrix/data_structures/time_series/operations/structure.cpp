// Operations that move or keep observations without looking at their values.
#include "series.h"

namespace velbrin {

// The bodies go through `derive`, so an operation returns a new Quillon with the context of `self`
// around the series that the engine hands back, and `self` keeps its own `_j_ts`.
void define_structure(Class& cls) {
    cls.def({
        .name = "concat",
        .parameters = {"other_time_series"},
        .doc = help::concat,
        .body = [](Object self, Object other) { return derive(self, "concat", peer(other)); },
    });
    // Calls `concat` by name on the object, so a subclass that overrides `concat` changes `+` as
    // well.
    cls.def({
        .name = "__add__",
        .parameters = {"other"},
        .body = [](Object self, Object other) { return self.call("concat", other); },
    });
    cls.def({
        .name = "lag",
        .parameters = {"lag_amount"},
        .doc = help::lag,
        .body = [](Object self, Object amount) { return derive(self, "lag", amount); },
    });
    cls.def({
        .name = "shift",
        .parameters = {"shift_amount", {"default_value", {}}},
        .doc = help::shift,
        .body = [](Object self, Object amount, Object padding) {
            // A None padding is handed to the engine as an explicit second argument, unlike the
            // size of `cache`, which is left out.
            return derive(self, "shift", amount, padding);
        },
    });
    cls.def({
        .name = "cache",
        .parameters = {{"cache_size", {}}},
        .doc = help::cache,
        .body = [](Object self, Object size) {
            // Leaving the size out calls the engine's `cache` without arguments, so that the
            // engine decides on the size.
            return size.is_none() ? derive(self, "cache") : derive(self, "cache", size);
        },
    });
    cls.def({
        .name = "uncache",
        .doc = help::uncache,
        .body = [](Object self) { return derive(self, "uncache"); },
    });
}

}  // namespace velbrin
