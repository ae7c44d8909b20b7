// Operations that turn a series into a series of segments.
#include "series.h"

namespace velbrin {
namespace {

// Imported before anything else is done, so that without it every segmentation fails alike.
Object segment_quillon() {
    return import_from("velbrin.deps.kestrix.data_structures.time_series.SegmentQuillon", "SegmentQuillon");
}

// A NumPy scalar reaches the engine as the Python value that it stands for, so that JPype refuses a NumPy
// complex as it refuses the Python complex, and never takes its real part for a double.
Object segmented(const Object& cls, const Object& self, Name engine_method, std::vector<Object> arguments) {
    // The context is read first, then the arguments are converted, and only then is the engine
    // method looked up and called, so a series without `_tsc` fails before the engine is touched.
    const Object tsc = self.attr("_tsc");
    // The vector came by value, so replacing its elements leaves the caller's arguments as they
    // were.
    for (Object& argument : arguments) argument = python_scalar(argument);
    return cls(tsc, peer(self).attr(engine_method).apply(arguments));
}

// The engine method is found before the function is wrapped for it.
Object segmented_by_function(const Object& self, Name engine_method, Name factory, const Object& func) {
    const Object cls = segment_quillon();
    const Object tsc = self.attr("_tsc");
    const Object method = peer(self).attr(engine_method);
    // The adapter is built last, from the bridge of this series, and becomes the single argument
    // of the engine method. `factory` has to fit that method: `segmentBy` gets a
    // `UnaryMapFunction`, `segmentByChangePoint` a `BinaryMapFunction`.
    return cls(tsc, method(adapter(self, factory, func)));
}

// One way of calling `segment_by_marker`: its markers, then its flags, in the order of their positions.
struct MarkerForm {
    struct Flag {
        Name name;
        bool default_value;
    };
    // Markers are wrapped as filters, while flags go on as plain values. Both share one count of
    // positions, so with two markers the first flag is positional argument 2.
    std::vector<Name> markers;
    std::vector<Flag> flags;
};

// Picks the form from the shape of the call. `(f, g, False)` has a callable in second place and
// gives two markers, while `(f)` and `(f, True)` give one marker, the `True` being its
// `start_inclusive`.
MarkerForm marker_form(const Object& args, const Object& kwargs) {
    const MarkerForm two_markers{
        {"start_marker", "end_marker"},
        {{"start_inclusive", true},
         {"end_inclusive", true},
         {"start_on_first", false},
         {"end_on_first", true}},
    };
    const MarkerForm one_marker{
        {"marker"},
        {{"start_inclusive", true}, {"end_inclusive", true}, {"requires_start_and_end", false}},
    };
    // Mixing is refused, so `next` in `segment_by_marker` finds its values in one of the two and
    // the other is empty.
    if (args && kwargs) raise("ValueError", "Can only specify args or kwargs");
    // The length is tested first, so a lone marker does not lead to a read of `args[1]`.
    if (args) return len(args) > 1 && is_callable(args[1]) ? two_markers : one_marker;
    // Two markers win over one if a call names all three. A call with neither arguments nor
    // keywords falls through to the error below, as does one that names just one end of the pair.
    if (contains(kwargs, "start_marker") && contains(kwargs, "end_marker")) return two_markers;
    if (contains(kwargs, "marker")) return one_marker;
    raise("ValueError",
          "kwargs must contain at the very least a 'start_marker' and 'end_marker' OR a 'marker' ");
}

Object segment_by_marker(Object self, Object args, Object kwargs) {
    const Object cls = segment_quillon();
    const MarkerForm form = marker_form(args, kwargs);
    std::vector<Object> arguments;
    // The number of arguments gathered so far is the position of the next one, so each result must
    // be pushed before `next` is called again. For `(f, g, False)`, `start_inclusive` is position
    // 2 and reads `False`; `end_inclusive` is position 3, past the end, and takes its default from
    // the empty `kwargs`.
    const auto next = [&](Name name, const Object& default_value) {
        const Py_ssize_t position = std::ssize(arguments);
        return position < len(args) ? args[position] : kwargs.call("get", name, default_value);
    };
    // `marker_form` has already made sure that the markers are present, so the None given as
    // default is not reached.
    for (Name marker : form.markers) arguments.push_back(adapter(self, "FilterFunction", next(marker, {})));
    for (const auto& flag : form.flags) arguments.push_back(next(flag.name, flag.default_value));
    // Two markers make six arguments and one marker makes four, which is how the engine tells the
    // two calls of this one method name apart.
    return segmented(cls, self, "segmentByMarker", arguments);
}

}  // namespace

void define_segmentations(Class& cls) {
    cls.def({
        .name = "to_segments",
        .parameters = {"segment_transform"},
        .doc = help::to_segments,
        .body = [](Object self, Object transform) {
            return segmented(segment_quillon(), self, "toSegments", {transform});
        },
    });
    cls.def({
        .name = "segment",
        .parameters = {"window", {"step", 1}, {"enforce_size", true}},
        .doc = help::segment,
        .body = [](Object self, Object window, Object step, Object enforce_size) {
            return segmented(segment_quillon(), self, "segment", {window, step, enforce_size});
        },
    });
    cls.def({
        .name = "segment_by",
        .parameters = {"func"},
        .doc = help::segment_by,
        .body = [](Object self, Object func) {
            return segmented_by_function(self, "segmentBy", "UnaryMapFunction", func);
        },
    });
    cls.def({
        .name = "segment_by_time",
        .parameters = {"window", "step"},
        .doc = help::segment_by_time,
        .body = [](Object self, Object window, Object step) {
            return segmented(segment_quillon(), self, "segmentByTime", {window, step});
        },
    });
    cls.def({
        .name = "segment_by_anchor",
        .parameters = {"func", "left_delta", "right_delta", {"perc", {}}},
        .doc = help::segment_by_anchor,
        .body = [](Object self, Object func, Object left_delta, Object right_delta, Object share) {
            // The class is imported before `as_filter` calls into the engine, which keeps a failed
            // import ahead of any other failure.
            const Object cls = segment_quillon();
            std::vector<Object> arguments{as_filter(self, func), left_delta, right_delta};
            // Without a share the engine is called with three arguments rather than with a null as
            // the fourth.
            if (!share.is_none()) arguments.push_back(share);
            return segmented(cls, self, "segmentByAnchor", arguments);
        },
    });
    cls.def({
        .name = "segment_by_changepoint",
        .parameters = {{"change_point", {}}},
        .doc = help::segment_by_changepoint,
        .body = [](Object self, Object change_point) {
            // None selects the engine's own form, called without arguments; otherwise the function
            // is wrapped to take two values.
            if (change_point.is_none()) return segmented(segment_quillon(), self, "segmentByChangePoint", {});
            return segmented_by_function(self, "segmentByChangePoint", "BinaryMapFunction", change_point);
        },
    });
    cls.def({
        .name = "segment_by_marker",
        .parameters = {"*args", "**kwargs"},
        .doc = help::segment_by_marker,
        .body = segment_by_marker,
    });
}

}  // namespace velbrin
