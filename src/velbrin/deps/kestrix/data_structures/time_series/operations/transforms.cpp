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

Object as_transform(const Object& self, const Arity& arity, const Object& transform) {
    const Object base = import_from("velbrin.deps.kestrix.data_structures.transforms", arity.python_base);
    if (!global("issubclass")(type(transform), base)) return transform;
    return engine(self, arity.engine_class)(adapter(self, arity.factory, transform));
}

Object transform(Object self, Object args) {
    switch (len(args)) {
        case 0:
            raise("ValueError", "must provide at least one argument");
        case 1:
            return derive(self, "transform", as_transform(self, unary, args[0]));
        case 2:
            return derive(self, "transform", peer(args[0]), as_transform(self, binary, args[1]));
        default:
            raise("TypeError", "transform() takes a transform, or another time-series and a transform");
    }
}

}  // namespace

void define_transforms(Class& cls) {
    cls.def({.name = "transform", .parameters = {"*args"}, .doc = help::transform, .body = transform});
}

}  // namespace velbrin
