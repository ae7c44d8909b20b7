// What the operations of a series share. `self` is the Quillon.
#pragma once

#include "families.h"
#include "help.h"

namespace velbrin {

// A class or static method below the engine's root package.
inline Object engine(const Object& self, Name path) {
    return self.attr("_tsc.packages.time_series").attr(path);
}

inline Object peer(const Object& series) { return series.attr("_j_ts"); }

// A new series around an engine series.
inline Object derived(const Object& self, const Object& j_ts) {
    return global("Quillon")(self.attr("_tsc"), j_ts);
}

// The new series that a method of the engine series makes, as `Quillon(self._tsc, self._j_ts.method(...))`
// reads: the class, the context and the method are found before the engine is called. A NumPy scalar reaches
// the engine as the Python value that it stands for.
template <class... Arguments>
Object derive(const Object& self, Name engine_method, const Arguments&... arguments) {
    const Object cls = global("Quillon");
    const Object tsc = self.attr("_tsc");
    const Object method = peer(self).attr(engine_method);
    return cls(tsc, method(python_scalar(arguments)...));
}

// Tells a Python function from an engine object.
inline bool is_callable(const Object& value) {
    return bool(value_or(false, {"BaseException"}, [&] { return global("hasattr")(value, "__call__"); }));
}

inline Object adapter(const Object& self, Name factory, const Object& wrapped) {
    return self.attr("_tsc.java_bridge.java_implementations").call(factory, wrapped);
}

// The engine's interpolator for a Python function or an engine interpolator.
inline Object as_interpolator(const Object& self, const Object& func) {
    return is_callable(func) ? adapter(self, "Interpolator", func) : func;
}

// The engine's filter for a Python predicate or an engine expression.
inline Object as_filter(const Object& self, const Object& func) {
    return is_callable(func) ? adapter(self, "FilterFunction", func)
                             : engine(self, "transforms.utils.python.Expressions.toFilterFunction")(func);
}

inline bool is_datetime(const Object& value) { return isinstance(value, global("datetime.datetime")); }

// The engine's form of a datetime. A naive one is taken as UTC.
Object to_zoned_date_time(const Object& self, const Object& moment);

// Raises a MemoryError that says what to do where the failure is Java's OutOfMemoryError.
inline void raise_if_out_of_memory(const Error& failure) {
    const Object translate =
        import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "raise_memory_error");
    translate(Object(failure.value()), "what this evaluation computes");
}

// Passes every failure of `evaluate` on, Java's OutOfMemoryError as a MemoryError.
template <class Evaluate>
Object telling_out_of_memory(Evaluate evaluate) {
    try {
        return evaluate();
    } catch (const Error& failure) {
        raise_if_out_of_memory(failure);
        throw;
    }
}

// Reports every failure of `evaluate`, an interrupt too, as the package's error, with the failure as context:
// Java's OutOfMemoryError as a MemoryError.
template <class Evaluate>
Object guarded(const char* activity, Evaluate evaluate) {
    try {
        return evaluate();
    } catch (const Error& failure) {
        const std::string text = std::string("There was an issue ") + activity +
                                 ", this may be caused by incorrect types given to chained operations";
        try {
            raise_if_out_of_memory(failure);
        } catch (const Error& memory) {
            raise("TSErrorWithMessage", text, memory);
        }
        raise("TSErrorWithMessage", text, failure);
    }
}

// Python's text for a Java text, or the `UnicodeDecodeError` that says why it has none.
inline Object python_text(const Object& j_text) {
    return import_from("velbrin.deps.kestrix.data_structures.cross_language.values", "python_text")(j_text);
}

// The engine's object, unless it holds a text that Python cannot hold, such as a key of `count_by_value`:
// JPype would decode that into other characters, or fail only where it is read.
inline Object holdable(const Object& self, const Object& result) {
    if (PyFloat_Check(result.ptr()) || PyLong_Check(result.ptr()) ||
        !isinstance(result, import_from("jpype", "JObject")))
        return result;
    const Object found = engine(self, "core.utils.Texts.firstUnholdable")(result);
    if (!found.is_none()) python_text(found);
    return result;
}

}  // namespace velbrin
