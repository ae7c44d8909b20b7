// Joins, which combine two series into one, and aligns, which put both on the same time ticks.
#include "join_strategies.h"
#include "series.h"

namespace velbrin {
namespace {

// Defines a join and an align method for each row of the strategies table. A call arrives as a
// flat span in parameter order: the series, the other one, for a join its function, then the
// interpolators. Both bodies wrap the Python functions for the engine, call the engine method that
// the row names, and pass the result to derived, an align once for each half of the pair.
Object fill_none_interpolator() {
    const auto nothing = [](Object, Object, Object) {};
    return make_function({.name = "<lambda>", .parameters = {"h", "f", "ts"}, .body = nothing}, "Quillon.",
                         {});
}

// Makes the default join function, which pairs a left 3 and a right 2 into the list [3, 2]. The
// list is converted because the engine receives it as the joined value.
Object list_pair_join(const Object& self, const Strategy& strategy) {
    const auto pair_up = [](Object self, Object left, Object right) {
        return self.call("_tsc.java_bridge.convert_to_java_list", list({left, right}));
    };
    return closure(std::string("Quillon.") + strategy.join.text(), {self},
                   {.name = "<lambda>", .parameters = {"l", "r"}, .body = pair_up});
}

std::vector<Object> as_interpolators(const Object& self, std::span<const Object> interpolators) {
    std::vector<Object> prepared;
    for (const Object& interpolator : interpolators) prepared.push_back(as_interpolator(self, interpolator));
    return prepared;
}

// The interpolators are wrapped before the other series is looked at, and its function after.
Object join(const Strategy& strategy, std::span<const Object> values) {
    const Object &self = values[0], &other = values[1];
    const Object join_func = values[2].is_none() ? list_pair_join(self, strategy) : values[2];
    // The first three values are the series, the other one and the join function; what follows is
    // none, one or two interpolators, left before right.
    const std::vector<Object> interpolators = as_interpolators(self, values.subspan(3));
    const Object method = peer(self).attr(strategy.engine_join);
    std::vector<Object> arguments{peer(other), adapter(self, "BinaryMapFunction", join_func)};
    arguments.insert(arguments.end(), interpolators.begin(), interpolators.end());
    return derived(self, method.apply(arguments));
}

Object align(const Strategy& strategy, std::span<const Object> values) {
    const Object &self = values[0], &other = values[1];
    std::vector<Object> arguments = as_interpolators(self, values.subspan(2));
    const Object method = peer(self).attr(strategy.engine_align);
    // The other series goes in front only now, so that a bad interpolator is reported before a bad
    // series.
    arguments.insert(arguments.begin(), peer(other));
    const Object pair = method.apply(arguments);
    return tuple({derived(self, pair.call("left")), derived(self, pair.call("right"))});
}

}  // namespace

void define_joins(Class& cls) {
    for (const Strategy& strategy : strategies) {
        const auto define = [&](Name name, std::vector<Parameter> parameters, const Object& doc, auto body) {
            for (const Filler& filler : fillers(strategy))
                parameters.emplace_back(filler.parameter, fill_none_interpolator());
            // The count includes self, which is not among the parameters: full_join has four, so
            // its body gets five values. bind_front keeps a copy of the strategy.
            cls.def({name, parameters, doc, {1 + parameters.size(), std::bind_front(body, strategy)}});
        };
        define(strategy.join, {"time_series", {"join_func", {}}}, join_help(strategy), join);
        define(strategy.align, {"time_series"}, align_help(strategy), align);
    }
}

}  // namespace velbrin
