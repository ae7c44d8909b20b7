// Operations that apply a function, or an engine expression, to every observation.
#include "series.h"

namespace velbrin {
namespace {

Object as_unary(const Object& self, const Object& func) { return adapter(self, "UnaryMapFunction", func); }

// A callable is wrapped for the engine; anything else is taken to be an engine expression already
// and passes through unchanged.
Object as_mapping(const Object& self, const Object& func) {
    return is_callable(func) ? as_unary(self, func) : func;
}

// An expression cannot pass through here as it does in `as_mapping`: `mapWithIndex` takes a binary
// function, so the engine first converts the expression into one.
Object as_indexed_mapping(const Object& self, const Object& func) {
    return is_callable(func)
               ? adapter(self, "BinaryMapFunction", func)
               : engine(self, "transforms.utils.python.Expressions.toBinaryMapWithIndexFunction")(func);
}

// One row describes one Python method: its name, the engine method behind it, how its argument is
// converted, and its docstring.
struct Operation {
    Name name;
    Name engine_method;
    Object (*for_engine)(const Object& self, const Object& func);
    const char* doc;
};

constexpr Operation operations[] = {
    {"map_observation", "mapObservation", as_unary, help::map_observation},
    {"map", "map", as_mapping, help::map},
    {"map_with_index", "mapWithIndex", as_indexed_mapping, help::map_with_index},
    {"flatmap", "flatMap", as_unary, help::flatmap},
    {"filter", "filter", as_filter, help::filter},
};

}  // namespace

void define_element_wise(Class& cls) {
    // The body captures the row by reference, which stays valid after this function returns
    // because the table has static storage. A table local to this function would leave it
    // dangling.
    for (const Operation& operation : operations) {
        cls.def({
            .name = operation.name,
            .parameters = {"func"},
            .doc = operation.doc,
            .body = [&operation](Object self, Object func) {
                return derive(self, operation.engine_method, operation.for_engine(self, func));
            },
        });
    }
}

}  // namespace velbrin
