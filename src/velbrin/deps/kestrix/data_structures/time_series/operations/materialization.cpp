// Operations that evaluate a series and hand out its observations.
#include "series.h"

namespace velbrin {
namespace {

// Evaluates a series and turns the engine's result into Python objects. Indexing, collect and
// get_values all end in the Python method materialize, which settles the bounds and has the engine
// compute the range. find takes its own path: it makes a filter of whatever it is given, and has
// the engine return one match. Evaluation runs inside guarded or telling_out_of_memory, while
// wrong arguments to indexing are raised before any evaluation.
Object bound_quillon() {
    return import_from("velbrin.deps.kestrix.data_structures.observations.BoundQuillon", "BoundQuillon");
}

// `cls(self._tsc, self._j_ts.materialize(*arguments))`
Object evaluated(const Object& self, const Object& cls, std::span<const Object> arguments) {
    // Read in a statement of its own because C++ leaves the order in which arguments are evaluated
    // open; here the attribute comes before the evaluation.
    const Object tsc = self.attr("_tsc");
    return cls(tsc, peer(self).attr("materialize").apply(arguments));
}

Object materialize(Object self, Object start, Object end, Object inclusive) {
    inclusive = python_scalar(inclusive);
    // Without bounds the engine gets inclusive alone, and no range has to be estimated first.
    if (start.is_none() && end.is_none()) {
        return guarded("collecting data", [&] {
            const Object cls = bound_quillon();
            const Object arguments[] = {inclusive};
            return evaluated(self, cls, arguments);
        });
    }
    if (start.is_none() || end.is_none()) {
        // Reached with exactly one bound: on the ticks 0 to 9, materialize(start=5) becomes the
        // range from 5 to 9.
        const Object range = peer(self).call("estimateRange");
        if (start.is_none()) start = range.call("left");
        if (end.is_none()) end = range.call("right");
    }
    // With both bounds given, a missing class is the caller's to see, not an issue of the evaluation.
    const Object cls = bound_quillon();
    return guarded("collecting data", [&] {
        // Date-times are converted as a pair, using the series itself, since their ticks depend on
        // its time reference system.
        if (is_datetime(start) && is_datetime(end)) {
            start = to_zoned_date_time(self, start);
            end = to_zoned_date_time(self, end);
        } else {
            start = python_scalar(start);
            end = python_scalar(end);
        }
        const Object arguments[] = {start, end, inclusive};
        return evaluated(self, cls, arguments);
    });
}

// The bounds are time ticks, both included. Negative ones count back from the last tick, so that `[-1:]` is
// the last tick and `[:-1]` all before it.
Object slice_by_ticks(const Object& self, const Object& slice) {
    if (is_datetime(slice.attr("start")) || is_datetime(slice.attr("stop")))
        raise("TypeError", "a slice takes time ticks: write ts[start, end] for a range of date-times");
    // The range is that of the original series, also when a step resamples it. With a last tick of
    // 5, [:-1:2] ends at 4, whatever tick the new grid ends on.
    const Object range = peer(self).call("estimateRange");
    const Object first = range.call("left"), last = range.call("right"), step = slice.attr("step");
    const Object series =
        step.is_none() ? self : self.call("resample", step, self.call("_tsc.interpolators.fill", Object()));

    // The offset makes the two ends of a slice meet: with a last tick of 9, [-1:] starts at 9 - 1
    // + 1 = 9 and [:-1] ends at 9 - 1 + 0 = 8. Zero is not negative, so [:0] ends at tick 0.
    const auto tick = [&](const Object& bound, const Object& if_missing, int offset) {
        return bound.is_none() ? if_missing : bound < 0 ? last + bound + offset : bound;
    };
    const Object start = tick(slice.attr("start"), first, 1);
    // Both bounds are set by now, so materialize takes them as they are and does not estimate the
    // range again.
    return series.call("materialize", start, tick(slice.attr("stop"), last, 0));
}

// A slice holds ticks and a tuple holds date-times. Anything else, such as the single number in
// ts[3], is refused, as there is no access by position.
Object get_item(Object self, Object item) {
    if (type(item).is(global("slice"))) return slice_by_ticks(self, item);
    if (!isinstance(item, global("tuple"))) {
        raise("TSErrorWithMessage",
              "Quillon range indexing requires either a (datetime, datetime) or a slice");
    }
    if (!is_datetime(item[0]) || !is_datetime(item[1])) {
        raise("TSErrorWithMessage", "If slicing with tuple, you must use datetime");
    }
    const Object start = item[0], end = item[1];
    return self.call("materialize", start, end);
}

// A Python test, an engine expression, or a value that an observation's value must equal.
Object filter_for(const Object& self, const Object& wanted) {
    // The order of the tests decides: a callable is wrapped as a test before anything asks whether
    // it is an engine object.
    if (is_callable(wanted)) return adapter(self, "FilterFunction", wanted);
    const auto to_filter = [&] {
        return engine(self, "transforms.utils.python.Expressions.toFilterFunction");
    };
    if (self.call("_tsc.java_bridge._is_java_obj", wanted)) return to_filter()(wanted);
    const Object expressions = import_from("velbrin.deps.kestrix.functions", "expressions");
    const Object to_filter_function = to_filter();
    const Object eq = expressions.attr("eq");
    const Object id = expressions.attr("id")();
    // A plain value becomes an expression: find(3.0) looks for observations where eq(id(), 3.0)
    // holds, id standing for the observation's value.
    return to_filter_function(eq(id, wanted));
}

Object find(Object self, Object wanted, Object find_first) {
    const Object filter = filter_for(self, wanted);
    const Object found =
        telling_out_of_memory([&] { return peer(self).call("find", filter, python_scalar(find_first)); });
    // No match is a normal outcome and gives None, so get is called only once a match is known to
    // be present.
    if (!found.call("isPresent")) return {};
    const Object match = telling_out_of_memory([&] { return holdable(self, found.call("get")); });
    const Object cls =
        import_from("velbrin.deps.kestrix.data_structures.observations.Observation", "Observation");
    // Attribute, tick and value are fetched one after the other, as the order of calls inside an
    // argument list would be left open.
    const Object tsc = self.attr("_tsc");
    const Object time_tick = match.call("getTimeTick");
    return cls(tsc, time_tick, match.call("getValue"));
}

}  // namespace

void define_materialization(Class& cls) {
    cls.def({
        .name = "materialize",
        .parameters = {{"start", {}}, {"end", {}}, {"inclusive", false}},
        .doc = help::materialize,
        .body = materialize,
    });
    cls.def({
        .name = "collect",
        .parameters = {{"inclusive", false}},
        .doc = help::collect,
        .body = [](Object self, Object inclusive) {
            // Passing inclusive by keyword leaves both bounds None, which selects the evaluation
            // of the whole series.
            return self.call("materialize", kw("inclusive", inclusive));
        },
    });
    cls.def({
        .name = "get_values",
        .parameters = {"start", "end", {"inclusive", false}},
        .doc = help::get_values,
        .body = [](Object self, Object start, Object end, Object inclusive) {
            return self.call("materialize", start, end, inclusive);
        },
    });
    cls.def({.name = "__getitem__", .parameters = {"item"}, .doc = help::get_item, .body = get_item});
    // Python would otherwise iterate by indexing at 0, 1, ..., which a series refuses as a range.
    cls.def({
        .name = "__iter__",
        .body = [](Object self) -> Object {
            const Object message = "'{}' object is not iterable: iterate over its materialize()";
            raise("TypeError", message.call("format", type(self).attr("__name__")));
        },
    });
    cls.def(
        {.name = "find",
         .parameters = {"func_or_value", {"find_first", true}},
         .doc = help::find,
         .body = find});
}

}  // namespace velbrin
