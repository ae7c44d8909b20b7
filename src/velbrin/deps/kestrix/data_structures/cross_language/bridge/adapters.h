// Adapters are the Python objects through which the engine calls Python code. Each implements one Java
// interface around a user's function or object.
#pragma once

#include "native/native.h"

namespace velbrin {

// The attributes in which an adapter remembers, for one argument of its method, the type code of the latest
// value and the class that the code holds for.
struct KindMemory {
    Name type_code;
    Name value_class;
};

// How an adapter is built and what it does. Several factories may share one.
struct Adapter {
    // The constructor's parameter for the user's object, and the attribute that keeps it.
    const char* parameter;
    Name attribute;
    bool keeps_bridge = true;
    std::vector<KindMemory> memories = {};
    std::vector<Function> methods;
};

// function_adapters.cpp
Adapter filter_function();
Adapter unary_map_function();
Adapter binary_map_function();
Adapter nary_map_function();
Adapter optional_map_function();
Adapter optional_pair_map_function();
Adapter interpolator();
Adapter distance_calculator();
Adapter matcher();
Adapter unary_transform();
Adapter binary_transform();

// reader_adapters.cpp
Adapter listing_reader();
Adapter iterating_reader();
Adapter stream_reader();
Adapter message_supplier();

// writer_adapters.cpp
Adapter data_sink();
Adapter multi_data_sink();
Adapter write_format();
Adapter multi_write_format();

// What the user's code returned to an adapter, which may then call JPype: a thread that comes back once the
// JVM is stopping stays here instead (native/gate.h).
inline Object after_python(Object result) {
    back_from_python();
    return result;
}

// The wrapper, of the module-level class `cls`, for something that the engine handed to an adapter.
inline Object wrap(const Object& adapter, Name cls, const Object& peer) {
    return global(cls)(adapter.attr("_java_bridge._tsc"), peer);
}

}  // namespace velbrin
