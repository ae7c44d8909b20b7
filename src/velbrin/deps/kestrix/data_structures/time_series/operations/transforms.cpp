// Transforms of one or two whole series, by the engine or in Python.
#include "series.h"

namespace velbrin {
namespace {

struct Arity {
    Name python_base;
    Name factory;
    Name engine_class;
};

constexpr Arity unary{
    "UnaryTransform", "JavaToPythonUnaryTransformFunction", "core.transform.python.PythonUnaryTransform"
};
constexpr Arity binary{
    "BinaryTransform", "JavaToPythonBinaryTransformFunction", "core.transform.python.PythonBinaryTransform"
};

bool is_python_transform(const Arity& arity, const Object& transform) {
    const Object base = import_from("velbrin.deps.kestrix.data_structures.transforms", arity.python_base);
    return bool(global("issubclass")(type(transform), base));
}

Object engine_transform(const Object& self, const Arity& arity, const Object& transform) {
    const Object engine_class = engine(self, arity.engine_class);
    return engine_class(adapter(self, arity.factory, transform));
}

Object transform(Object self, Object args) {
    switch (len(args)) {
        case 0:
            raise("ValueError", "must provide at least one argument");
        case 1: {
            const Object& transform = args[0];
            const bool in_python = is_python_transform(unary, transform);
            return derive(self, "transform",
                          in_python ? engine_transform(self, unary, transform) : transform);
        }
        case 2: {
            // The other series is read before a Python transform is wrapped.
            const Object& transform = args[1];
            const bool in_python = is_python_transform(binary, transform);
            const Object other = peer(args[0]);
            return derive(self, "transform", other,
                          in_python ? engine_transform(self, binary, transform) : transform);
        }
        default:
            raise("TypeError", "transform() takes a transform, or another time-series and a transform");
    }
}

}  // namespace

void define_transforms(Class& cls) {
    cls.def({.name = "transform", .parameters = {"*args"}, .doc = help::transform, .body = transform});
}

}  // namespace velbrin
