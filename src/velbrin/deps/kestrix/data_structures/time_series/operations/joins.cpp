// Joins, which combine two series into one, and aligns, which put both on the same time ticks.
#include "join_strategies.h"
#include "series.h"

namespace velbrin {
namespace {

Object fill_none_interpolator() {
    const auto nothing = [](Object, Object, Object) {};
    return make_function({.name = "<lambda>", .parameters = {"h", "f", "ts"}, .body = nothing}, "Quillon.",
                         {});
}

Object list_pair_join(const Object& self, const Strategy& strategy) {
    const auto pair_up = [](Object self, Object left, Object right) {
        return self.call("_tsc.java_bridge.convert_to_java_list", list({left, right}));
    };
    return closure(std::string("Quillon.") + strategy.join.text(), {self},
                   {.name = "<lambda>", .parameters = {"l", "r"}, .body = pair_up});
}

Object call_with_interpolators(const Object& self, Name engine_method, std::vector<Object> arguments,
                               std::span<const Object> interpolators) {
    for (const Object& interpolator : interpolators) arguments.push_back(as_interpolator(self, interpolator));
    return peer(self).attr(engine_method).apply(arguments);
}

Object join(const Strategy& strategy, std::span<const Object> values) {
    const Object &self = values[0], &other = values[1], &join_func = values[2];
    const Object joiner =
        adapter(self, "BinaryMapFunction", join_func.is_none() ? list_pair_join(self, strategy) : join_func);
    return derived(
        self, call_with_interpolators(self, strategy.engine_join, {peer(other), joiner}, values.subspan(3)));
}

Object align(const Strategy& strategy, std::span<const Object> values) {
    const Object &self = values[0], &other = values[1];
    const Object pair =
        call_with_interpolators(self, strategy.engine_align, {peer(other)}, values.subspan(2));
    return tuple({derived(self, pair.call("left")), derived(self, pair.call("right"))});
}

}  // namespace

void define_joins(Class& cls) {
    for (const Strategy& strategy : strategies) {
        const auto define = [&](Name name, std::vector<Parameter> parameters, const Object& doc, auto body) {
            for (const Filler& filler : fillers(strategy))
                parameters.emplace_back(filler.parameter, fill_none_interpolator());
            cls.def({name, parameters, doc, {1 + parameters.size(), std::bind_front(body, strategy)}});
        };
        define(strategy.join, {"time_series", {"join_func", {}}}, join_help(strategy), join);
        define(strategy.align, {"time_series"}, align_help(strategy), align);
    }
}

}  // namespace velbrin
