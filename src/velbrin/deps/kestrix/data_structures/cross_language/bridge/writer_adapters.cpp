// Adapters around the sinks and writers that the engine hands observations to.
#include "adapters.h"

namespace velbrin {
namespace {

Object one_series(const Object& self, const Object& observations) {
    return wrap(self, "BoundQuillon", observations);
}

// Builds a new Python dict from the Java map's entries. Keys are stored as they come and only the
// values pass through `convert`; an empty map gives an empty dict.
template <class Convert>
Object to_dict(const Object& java_map, Convert convert) {
    const Object copy = dict();
    for (const Object& item : java_map.call("items")) {
        const auto [key, value] = unpack<2>(item);
        copy.set_item(key, convert(value));
    }
    return copy;
}

Object many_series(const Object& self, const Object& java_map) {
    // Capturing `self` by reference is sound because to_dict calls the lambda only before it
    // returns.
    return to_dict(java_map, [&](const Object& observations) { return one_series(self, observations); });
}

// The engine's encoder as a Python function.
Object encoder(const Object& self, const Object& java_encoder) {
    // The first two parameters are filled from the values bound in the closure below, so the
    // user's writer calls the function with `x` alone.
    const auto encode = [](Object self, Object java_encoder, Object x) {
        // The cast answers with a sequence, of which the first element is the encoded value.
        return self.call("_java_bridge.cast_to_py_if_necessary", java_encoder.call("evaluate", x))[0];
    };
    // Called from the user's writer, so a call into the engine.
    return closure("write", {self, java_encoder},
                   {.name = "<lambda>", .parameters = {"x"}, .body = through_gate(Body(encode))});
}

using Wrap = Object (*)(const Object& self, const Object& observations);

// Builds an adapter with the single method `dump`. `observations` is the name of that method's
// parameter, while `wrap_observations` decides whether the user's sink sees one series or a dict
// of them.
Adapter sink(const char* parameter, Name attribute, const char* observations, Wrap wrap_observations) {
    const auto dump = [attribute, wrap_observations](Object self, Object observations) {
        after_python(self.attr(attribute).attr("dump")(wrap_observations(self, observations)));
    };
    return {.parameter = parameter, .attribute = attribute, .methods = {{"dump", {observations}, {}, dump}}};
}

// The engine passes the observations, then its encoders, then the options.
Adapter format(const std::vector<Parameter>& parameters, Wrap wrap_observations) {
    // One body serves both formats by taking its arguments as a span: self first, the observations
    // second, the options last, and whatever lies between is an encoder.
    const auto write = [wrap_observations](std::span<const Object> values) {
        const Object &self = values.front(), user_write = self.attr("_python_time_series_writer.write");
        std::vector<Object> arguments{wrap_observations(self, values[1])};
        // Of all the values, self, the observations and the options are not encoders, hence the 3.
        // write_format passes 4 values, so subspan(2, 1) yields one encoder; multi_write_format
        // passes 5, so subspan(2, 2) yields the key's encoder and then the value's.
        for (const Object& java_encoder : values.subspan(2, values.size() - 3)) {
            arguments.push_back(encoder(self, java_encoder));
        }
        // The identity keeps the option values as they are; only the map around them becomes a
        // dict.
        arguments.push_back(to_dict(values.back(), std::identity()));
        after_python(user_write.apply(arguments));
        return Object();
    };
    // The method's arity is one more than the listed parameters because self arrives in the same
    // span: 3 names make 4 values.
    return {
        .parameter = "python_time_series_writer",
        .attribute = "_python_time_series_writer",
        .methods = {{"write", parameters, {}, {1 + parameters.size(), write}}},
    };
}

}  // namespace

Adapter data_sink() { return sink("python_data_sink", "_python_data_sink", "observations", one_series); }

Adapter multi_data_sink() {
    return sink("python_multi_data_sink", "_python_multi_data_sink", "observations_map", many_series);
}

Adapter write_format() { return format({"observations", "encode_value", "options"}, one_series); }

// The order of the names is the order in which the user's `write` receives its arguments, so the
// key's encoder must stay ahead of the value's.
Adapter multi_write_format() {
    return format({"observations_dict", "encode_key", "encode_value", "options"}, many_series);
}

}  // namespace velbrin
