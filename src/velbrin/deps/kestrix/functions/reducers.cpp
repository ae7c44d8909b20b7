// The reducer factories: each calls a static method of the engine and returns its reducer as it came.
#include "native/native.h"
#include "reducers_help.h"

namespace velbrin {
namespace {

// These paths are resolved below `packages.time_series` when a reducer is asked for, not when the
// module loads, so a wrong one shows up at the first call.
constexpr Name math = "transforms.reducers.math.MathReducers";
constexpr Name python_math = "transforms.reducers.math.PythonMathReducers";
constexpr Name distance = "transforms.reducers.distance.DistanceReducers";
constexpr Name stats = "transforms.reducers.stats.StatReducers";
constexpr Name general = "core.core_transforms.general.GeneralReducers";
constexpr Name duplicate = "core.core_transforms.duplicate.DuplicateReducers";

// One call of a factory, whose arguments are on their way to the engine.
struct Call {
    // The Python name of the factory, which also names the closure around a distance function.
    Name factory;
    Object tsc;
    std::vector<Object> arguments;
};

// Without the argument, the engine's overload chooses for itself.
void omit_none(Call& call) {
    // `adf(None, -3.45)` thus reaches the engine as `adf(-3.45)`. The list must not be empty here,
    // so this suits just those factories that declare a parameter.
    if (call.arguments.front().is_none()) call.arguments.erase(call.arguments.begin());
}

// Replaces the first argument by its engine adapter, so a factory that uses this must declare its
// function first. Later arguments, such as `constraint`, keep their places.
void wrap_func(Call& call, Name adapter) {
    Object& func = call.arguments.front();
    func = call.tsc.attr("java_bridge.java_implementations").call(adapter, func);
}

// `dl()` calls the engine without arguments, while `dl(f)` passes `f` wrapped as an `IMatcher`.
// Omitting comes first, as a None would otherwise be wrapped as if it were a function.
void adapt_matcher(Call& call) {
    omit_none(call);
    if (!call.arguments.empty()) wrap_func(call, "IMatcher");
}

void adapt_distance(Call& call) { wrap_func(call, "IObjectDistanceCalculator"); }

// Rebuilds an engine observation as the package's `Observation` from its time tick and value.
Object observation_from(const Object& tsc, const Object& peer) {
    const Object cls = global("Observation");
    const Object time_tick = peer.call("getTimeTick");
    return cls(tsc, time_tick, peer.call("getValue"));
}

// The function receives the package's observations in place of the engine's.
void adapt_distance_of_observations(Call& call) {
    const Function callback{
        .name = "<lambda>",
        .parameters = {"o1", "o2"},
        .body = [](const Object& func, const Object& tsc, const Object& o1, const Object& o2) {
            // Made in a statement of its own because C++ leaves the order in which the arguments
            // of a call are evaluated open; `o1` is thus converted before `o2`.
            const Object first = observation_from(tsc, o1);
            return func(first, observation_from(tsc, o2));
        },
    };
    Object& func = call.arguments.front();
    // The closure binds the user's function and the context as the first two arguments of the
    // body, so the engine supplies just `o1` and `o2`.
    func = closure(call.factory.text(), {func, call.tsc}, callback);
    // The closure now stands in first place, and is wrapped there as a plain distance function
    // would be.
    adapt_distance(call);
}

// One row of the table in `factories`. `adapt` edits the arguments between their conversion and
// the engine call, and stays null where they can go as they are.
struct Factory {
    Name name;
    Name engine_class;
    Name method;
    std::vector<Parameter> parameters = {};
    void (*adapt)(Call&) = nullptr;
};

void define(const Module& module, const Factory& factory) {
    // The names and the function pointer are captured by value, since the list that `factories`
    // returns is gone once the module has loaded while the reducers live on.
    const auto code = [name = factory.name, engine_class = factory.engine_class, method = factory.method,
                       adapt = factory.adapt](std::span<const Object> arguments) {
        Call call{name, global("_get_context")(), {}};
        for (const Object& argument : arguments) call.arguments.push_back(python_scalar(argument));
        // Found before `adapt` runs, so a missing engine class or method is reported before any
        // function is wrapped.
        const Object make_reducer = call.tsc.attr("packages.time_series").attr(engine_class).attr(method);
        if (adapt) adapt(call);
        try {
            return make_reducer.apply(call.arguments);
        } catch (const Error& failure) {
            // Such as the bins of a histogram.
            const Object translate =
                import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "raise_memory_error");
            // Built from the arguments as the caller gave them, not as adapted: `histogram(0, 10,
            // 5)` reads `reducers.histogram(0, 10, 5, False)`, with the default filled in.
            const Object what = Object("reducers.{}{}").call("format", name.text(), tuple(arguments));
            translate(Object(failure.value()), what,
                      "ask for less, or give Java more, as "
                      "JAVA_TOOL_OPTIONS=-Xmx8g does when it is set before the first series is made");
            // Reached when `translate` did not raise, that is for a failure other than Java's
            // OutOfMemoryError, which then goes on unchanged.
            throw;
        }
    };
    // The body is declared with as many arguments as there are parameters, and it runs behind the
    // gate, like other calls into the engine that must be able to fail while the interpreter
    // exits.
    module.def({
        .name = factory.name,
        .parameters = factory.parameters,
        .doc = help::of_factory(factory.name.text()),
        .body = through_gate(Body(factory.parameters.size(), code)),
    });
}

// A row gives the Python name, the engine class, the engine method, the parameters and the
// adaptation. Parameters must stand in the engine's order, since they are passed by position. The
// Python name is also the key to the help text, so renaming a row without its entry there leaves
// the factory without help.
std::vector<Factory> factories() {
    const Object none;
    return {
        {"sum", math, "sum"},
        {"average", math, "average"},
        {"correlation", math, "correlation"},
        {"cross_correlation", python_math, "crossCorrelation"},
        {"auto_correlation", python_math, "autoCorrelation"},
        {"convolve", math, "convolve"},
        {"fft", math, "fft"},
        {"standard_deviation", math, "standardDeviation"},
        {"skewness", math, "skewness"},
        {"kurtosis", math, "kurtosis"},
        {"min", python_math, "min"},
        {"max", python_math, "max"},
        {"percentile", math, "percentile", {"quantile"}},
        {"describe", math, "describeNumeric"},
        {"adf", stats, "adf", {{"lag", none}, {"p_value", -3.45}}, omit_none},
        {"granger", stats, "granger", {"lag"}},
        {"dl", distance, "dl", {{"func", none}}, adapt_matcher},
        {"jaro_winkler", distance, "jaroWinkler"},
        {"sbd", distance, "sbd"},
        {"dtw", distance, "nonConstraintDtw", {"func"}, adapt_distance_of_observations},
        {"sakoe_chiba_dtw",
         distance,
         "sakoeChibaDtw",
         {"func", "constraint"},
         adapt_distance_of_observations},
        {"itakura_parralelogram_dtw",
         distance,
         "itakuraParallelogramDtw",
         {"func", "constraint", "center_offset_percentage"},
         adapt_distance_of_observations},
        {"manhattan", distance, "nonTimewarpedDtw", {"func"}, adapt_distance},
        {"entropy", math, "entropy"},
        {"distance_variance", math, "distanceVariance"},
        {"distance_covariance", math, "distanceCovariance"},
        {"distance_correlation", math, "distanceCorrelation"},
        {"mutual_information", math, "mutualInformation"},
        {"histogram", math, "histogram", {"min", "max", "num_divisions", {"normalize", false}}},
        {"count_by_value", general, "countByValue"},
        {"median", math, "median"},
        {"integral", math, "integral"},
        {"cdf", math, "cdf", {"min_value", "max_value", "num_divisions"}},
        {"abs_energy", math, "absEnergy"},
        {"abs_sum_of_changes", math, "absSumOfChanges"},
        {"c3", math, "c3", {"lag"}},
        {"energy_ratio", math, "energyRatio", {"sum_squares"}},
        {"regression", math, "regression", {{"approximate_intercept", true}}},
        {"has_duplicate", duplicate, "hasDuplicate", {{"duplicate_value", none}}},
        {"count", general, "count"},
    };
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(reducers, module) {
    module.set("__doc__", help::module);
    // The bodies look up `_get_context` and `Observation` by name when they run, so both must be
    // in the module before a reducer is first called.
    module.import_from("velbrin.deps.kestrix", {"_get_context"});
    module.import_from("velbrin.deps.kestrix.data_structures", {"Observation"});
    for (const Factory& factory : factories()) define(module, factory);
}
