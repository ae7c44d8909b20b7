// Adapters around what users compute with: functions of values, interpolators, distances and transforms.
#include "adapters.h"

namespace velbrin {
namespace {

constexpr KindMemory only{"_obj_type", "_obj_class"};
constexpr KindMemory first{"_obj_type1", "_obj_class1"};
constexpr KindMemory second{"_obj_type2", "_obj_class2"};

// Code 0 leaves a value as it is. Most values are numbers of one class, which then need not go to the bridge.
bool leaves_as_is(const Object& type_code) {
    int overflow = 0;
    return PyLong_CheckExact(type_code.ptr()) && PyLong_AsLongAndOverflow(type_code.ptr(), &overflow) == 0 &&
           overflow == 0;
}

// An argument's Python value, and what is to be remembered of it: the code found for the first value of its
// class, or None where the kept code was used.
struct Converted {
    Object value;
    Object type_code = {};
    Object value_class = {};
};

// The kept type code holds only for values of the class that it was found for: the code of a text would turn
// a missing value into "None".
Converted convert(const Object& self, const KindMemory& memory, const Object& value) {
    const Object value_class = type(value);
    const Object kept =
        self.attr(memory.value_class).is(value_class) ? self.attr(memory.type_code) : Object();
    if (leaves_as_is(kept)) return {value};
    const Object result = self.call("_java_bridge.cast_to_py_if_necessary", value, kept);
    if (!kept.is_none()) return {result[0]};
    return {result[0], result[1], value_class};
}

// Code and class are written together, with no Python code between, so threads that share an adapter never
// see a mixed pair.
void remember(const Object& self, const KindMemory& memory, const Converted& converted) {
    if (converted.value_class.is_none()) return;
    self.set_attr(memory.type_code, converted.type_code);
    self.set_attr(memory.value_class, converted.value_class);
}

Object to_python(const Object& self, const KindMemory& memory, const Object& value) {
    const Converted converted = convert(self, memory, value);
    remember(self, memory, converted);
    return converted.value;
}

Object to_java(const Object& self, const Object& value) {
    // The bridge would hand a plain number back as it is.
    if (PyFloat_CheckExact(value.ptr()) || PyLong_CheckExact(value.ptr())) return value;
    return self.call("_java_bridge.cast_to_j_if_necessary", value);
}

Object to_java_pair(const Object& self, const Object& items) {
    const Object pair = self.attr("_java_bridge.package_root.time_series.core.utils.Pair");
    const Object left = to_java(self, items[0]);
    return pair(left, to_java(self, items[1]));
}

Adapter map_function(const char* parameter) {
    const auto evaluate = [](Object self, Object value) {
        return to_java(self, after_python(self.call("_f", to_python(self, only, value))));
    };
    return {
        .parameter = "f",
        .attribute = "_f",
        .memories = {only},
        .methods = {{"evaluate", {parameter}, {}, evaluate}}
    };
}

// Ctrl-C stops a run at its next value, even where the function is built in and never lets Python look.
void check_signals() {
    if (enter_python(PyErr_CheckSignals) != 0) throw Error();
}

// A result as the engine will hold it. Any value that JPype's rules cannot give the engine fails here, at
// the value that gave it, so that no later value reaches the function.
Object checked(const Object& result, const Object& java_object) {
    PyObject* const p = result.ptr();
    int overflow = 0;
    if (PyFloat_CheckExact(p) || PyBool_Check(p) || p == Py_None || isinstance(result, java_object))
        return result;
    if (PyLong_CheckExact(p) && (PyLong_AsLongLongAndOverflow(p, &overflow), overflow == 0)) return result;
    try {
        return java_object(result, java_object);
    } catch (const Error& error) {
        if (!matches(error, {"TypeError"})) throw;
        raise("TypeError", "the function gave a value of a type that the engine cannot hold", error);
    }
}

// The numbers of a Java double[] or long[], read at once through the read-only buffer that JPype gives it.
// JPype gives a long[] the format "=q": the byte order comes first.
template <typename Number>
std::vector<Number> numbers_of(const Object& values) {
    const py::buffer_info buffer = py::reinterpret_borrow<py::buffer>(values.ptr()).request();
    std::string_view format = buffer.format;
    if (format.size() == 2 && std::string_view("@=<").find(format[0]) != std::string_view::npos)
        format.remove_prefix(1);
    const std::string_view wanted = std::is_same_v<Number, double> ? "d" : "q";
    if (buffer.ndim != 1 || buffer.itemsize != sizeof(Number) || format != wanted)
        raise("TypeError", "expected the numbers of a Java double[] or long[]");
    const auto* const first = static_cast<const Number*>(buffer.ptr);
    return {first, first + buffer.shape[0]};
}

// The answers to a run. While all are floats they go back as one double[]: JPype would box each one by
// calling Java, and hand the GIL on around every such call.
class Answers {
public:
    explicit Answers(std::size_t size) : java_object_(global("JObject")) { numbers_.reserve(size); }

    void add(const Object& result) {
        if (results_.empty() && PyFloat_CheckExact(result.ptr())) {
            numbers_.push_back(PyFloat_AS_DOUBLE(result.ptr()));
            return;
        }
        if (results_.empty()) results_.assign(numbers_.begin(), numbers_.end());
        results_.push_back(checked(result, java_object_));
    }

    Object array() const {
        if (results_.empty()) return global("JArray")(global("JDouble"))(to_array(numbers_));
        return global("JArray")(java_object_)(tuple(results_));
    }

private:
    Object java_object_;
    std::vector<double> numbers_;
    std::vector<Object> results_;  // once a result is not a float
};

// A boxed double reaches the function as a plain float, as it does from a run of doubles.
Object unboxed(const Object& value) {
    PyObject* const p = value.ptr();
    return PyFloat_Check(p) && !PyFloat_CheckExact(p) ? Object(PyFloat_AS_DOUBLE(p)) : value;
}

// The values of a run as the function gets them: a double[] as plain floats, a long[] as plain integers,
// others as they are, but for boxed doubles. Only values of a Java Object[] can be of any kind, and
// `mixed` says so: the numbers always keep code 0, so only the first of them need be shown to the kept code.
struct Run {
    std::vector<Object> values;
    bool mixed = true;
};

Run run_of(const Object& values) {
    Run run;
    if (type(values).is(global("JArray")(global("JDouble")))) {
        for (const double number : numbers_of<double>(values)) run.values.emplace_back(number);
        run.mixed = false;
    } else if (type(values).is(global("JArray")(import_from("jpype", "JLong")))) {
        for (const std::int64_t number : numbers_of<std::int64_t>(values))
            run.values.push_back(Object::steal(PyLong_FromLongLong(number)));
        run.mixed = false;
    } else {
        for (const Object& value : values) run.values.push_back(unboxed(value));
    }
    return run;
}

// Where the engine has filled its heap with the results so far, a run fails before JPype converts anything
// in a heap that is full.
void check_heap(const char* what) {
    import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "check")(what);
}

// The engine asks for a run of values in one call, since each call from Java takes the GIL and hands it on
// after: with other threads waiting, each such hand-off costs a thread switch. `keep` takes each result into
// the answers of the run.
template <class Collected, class Keep>
Object answer_run(const Object& self, const Object& values, const char* what, Keep keep) {
    check_heap(what);
    const Run run = run_of(values);
    const Object function = self.attr("_f");
    Collected answers(run.values.size());
    for (std::size_t i = 0; i < run.values.size(); ++i) {
        check_signals();
        const Object& value = run.values[i];
        const Object argument = run.mixed || i == 0 ? to_python(self, only, value) : value;
        keep(answers, after_python(function(argument)));
    }
    return answers.array();
}

Object map_each(Object self, Object values) {
    return answer_run<Answers>(
        self, values, "the mapped values",
        [&self](Answers& answers, const Object& result) { answers.add(to_java(self, result)); });
}

// A run of observations, each mapped to an observation. The first answer that is none ends the run, since the
// engine refuses it and would not have asked for the values after it.
Object map_observations(Object self, Object observations) {
    check_heap("the mapped observations");
    const Object function = self.attr("_f"), java_object = global("JObject");
    const Object observation =
        self.attr("_java_bridge.package_root.time_series.core.observation.Observation");
    std::vector<Object> results;
    for (const Object& value : observations) {
        check_signals();
        results.push_back(
            checked(to_java(self, after_python(function(to_python(self, only, value)))), java_object));
        if (!isinstance(results.back(), observation)) break;
    }
    return global("JArray")(java_object)(tuple(results));
}

// A run of pairs, each side remembering its own type code, as `evaluate` does.
Object map_pairs(Object self, Object firsts, Object seconds) {
    check_heap("the mapped values");
    const Run lefts = run_of(firsts), rights = run_of(seconds);
    if (lefts.values.size() != rights.values.size())
        raise("ValueError", "the runs of a pair differ in length");
    const Object function = self.attr("_f");
    Answers answers(lefts.values.size());
    for (std::size_t i = 0; i < lefts.values.size(); ++i) {
        check_signals();
        const Object &a = lefts.values[i], &b = rights.values[i];
        const bool convert_left = lefts.mixed || i == 0, convert_right = rights.mixed || i == 0;
        // Both arguments are converted before either code is kept.
        const Converted left = convert_left ? convert(self, first, a) : Converted{a};
        const Converted right = convert_right ? convert(self, second, b) : Converted{b};
        remember(self, first, left);
        remember(self, second, right);
        answers.add(to_java(self, after_python(function(left.value, right.value))));
    }
    return answers.array();
}

// The verdicts of a run of tests. While all are bools they go back as one boolean[]; else each as the test
// gives it, as `evaluate` does. A verdict that the engine cannot hold fails at once, at the value that gave
// it.
class Verdicts {
public:
    explicit Verdicts(std::size_t size) : java_object_(global("JObject")) { verdicts_.reserve(size); }

    void add(const Object& verdict) {
        const Object plain = python_scalar(verdict);
        all_bools_ = all_bools_ && PyBool_Check(plain.ptr());
        verdicts_.push_back(PyBool_Check(plain.ptr()) ? plain : checked(plain, java_object_));
    }

    Object array() const {
        return global("JArray")(all_bools_ ? global("JBoolean") : java_object_)(tuple(verdicts_));
    }

private:
    Object java_object_;
    std::vector<Object> verdicts_;
    bool all_bools_ = true;
};

Object filter_each(Object self, Object values) {
    return answer_run<Verdicts>(self, values, "the filter's answers",
                                [](Verdicts& verdicts, const Object& verdict) { verdicts.add(verdict); });
}

// The matcher's answers for one value with each of a run of others, all handed over as the engine gave them.
Object match_each(Object self, Object value, Object others) {
    check_heap("the matcher's answers");
    const Object function = self.attr("_func");
    Verdicts verdicts(static_cast<std::size_t>(len(others)));
    for (const Object& other : others) {
        check_signals();
        verdicts.add(after_python(function(value, other)));
    }
    return verdicts.array();
}

// The costs of pairing one observation with each of a run of others, all handed over as the engine gave them.
Object distance_each(Object self, Object observation, Object others) {
    check_heap("the distances");
    const Object function = self.attr("_func");
    std::vector<double> distances;
    distances.reserve(static_cast<std::size_t>(len(others)));
    for (const Object& other : others) {
        check_signals();
        const Object distance = python_scalar(after_python(function(observation, other)));
        PyObject* const p = distance.ptr();
        if (!PyFloat_Check(p) && !PyLong_Check(p)) raise("TypeError", "the distance must be a number");
        const double number = PyFloat_Check(p) ? PyFloat_AS_DOUBLE(p) : PyLong_AsDouble(p);
        if (number == -1.0 && PyErr_Occurred()) throw Error();
        distances.push_back(number);
    }
    return global("JArray")(global("JDouble"))(to_array(distances));
}

Adapter optional_function(Object (*convert)(const Object& self, const Object& result)) {
    const auto evaluate = [convert](Object self, Object value) {
        const Object result = after_python(self.call("_func", to_python(self, only, value)));
        const Object optional = self.attr("_java_bridge.package_root.java.util.Optional");
        if (result.is_none()) return optional.call("empty");
        const Object of = optional.attr("of");
        return of(convert(self, result));
    };
    return {
        .parameter = "func",
        .attribute = "_func",
        .memories = {only},
        .methods = {{"evaluate", {"obj"}, {}, evaluate}}
    };
}

// `parameters` names the engine's series, which reach the transform wrapped.
Adapter transform(std::vector<Parameter> parameters) {
    const std::size_t series_count = parameters.size();
    for (const char* bound : {"start", "end", "inclusive_bounds"}) parameters.emplace_back(bound);
    const auto call = [series_count](std::span<const Object> values) {
        const Object &self = values.front(), evaluate = self.attr("_py_func.evaluate");
        std::vector<Object> arguments(values.begin() + 1, values.end());
        for (Object& series : std::span(arguments).first(series_count))
            series = wrap(self, "Quillon", series);
        return after_python(evaluate.apply(arguments)).attr("_j_observations");
    };
    return {
        .parameter = "py_func",
        .attribute = "_py_func",
        .methods = {{"call", parameters, {}, {1 + parameters.size(), call}}}
    };
}

// What the engine takes as a number or a truth value may come back from NumPy.
Object compare(Object self, Object a, Object b) {
    return python_scalar(after_python(self.call("_func", a, b)));
}

}  // namespace

Adapter filter_function() {
    const auto evaluate = [](Object self, Object value) {
        return python_scalar(after_python(self.call("_f", to_python(self, only, value))));
    };
    return {
        .parameter = "f",
        .attribute = "_f",
        .memories = {only},
        .methods = {{"evaluate", {"obj"}, {}, evaluate}, {"evaluateAll", {"values"}, {}, filter_each}}
    };
}

Adapter unary_map_function() {
    Adapter adapter = map_function("obj_in");
    adapter.methods.push_back({"evaluateAll", {"values"}, {}, map_each});
    adapter.methods.push_back({"evaluateObservations", {"observations"}, {}, map_observations});
    return adapter;
}

Adapter nary_map_function() {
    Adapter adapter = map_function("obj");
    adapter.methods.push_back({"evaluateAll", {"values"}, {}, map_each});
    adapter.methods.push_back({"evaluateObservations", {"observations"}, {}, map_observations});
    return adapter;
}

Adapter binary_map_function() {
    const auto evaluate = [](Object self, Object a, Object b) {
        // Both arguments are converted before either code is kept.
        const Converted left = convert(self, first, a), right = convert(self, second, b);
        remember(self, first, left);
        remember(self, second, right);
        return to_java(self, after_python(self.call("_f", left.value, right.value)));
    };
    return {
        .parameter = "f",
        .attribute = "_f",
        .memories = {first, second},
        .methods = {
            {"evaluate", {"obj_1", "obj_2"}, {}, evaluate},
            {"evaluateAll", {"firsts", "seconds"}, {}, map_pairs}
        }
    };
}

Adapter optional_map_function() { return optional_function(to_java); }

Adapter optional_pair_map_function() { return optional_function(to_java_pair); }

Adapter interpolator() {
    const auto interpolate = [](Object self, Object history, Object future, Object timestamp) {
        const Object before = wrap(self, "BoundQuillon", history);
        const Object after = wrap(self, "BoundQuillon", future);
        return python_scalar(after_python(self.call("_interpolator_f", before, after, timestamp)));
    };
    const auto one = [](Object) { return 1; };
    return {
        .parameter = "interpolator_f",
        .attribute = "_interpolator_f",
        .methods = {
            {"interpolate", {"history", "future", "timestamp"}, {}, interpolate},
            {"getHistorySize", {}, {}, one},
            {"getFutureSize", {}, {}, one},
        },
    };
}

Adapter distance_calculator() {
    return {
        .parameter = "func",
        .attribute = "_func",
        .keeps_bridge = false,
        .methods = {
            {"distance", {"o_1", "o_2"}, {}, compare}, {"distanceAll", {"o_1", "others"}, {}, distance_each}
        }
    };
}

Adapter matcher() {
    const auto unit_cost = [](Object, Object) { return 1.0; };
    return {
        .parameter = "func",
        .attribute = "_func",
        .keeps_bridge = false,
        .methods = {
            {"match", {"obj_1", "obj_2"}, {}, compare},
            {"matchAll", {"obj_1", "others"}, {}, match_each},
            {"getInsertCost", {"l"}, {}, unit_cost},
            {"getDeleteCost", {"l"}, {}, unit_cost},
            {"getSubstituteCost", {"l"}, {}, unit_cost},
            {"getTransposeCost", {"l"}, {}, unit_cost},
        },
    };
}

Adapter unary_transform() { return transform({"j_time_series"}); }

Adapter binary_transform() { return transform({"j_time_series_l", "j_time_series_r"}); }

}  // namespace velbrin
