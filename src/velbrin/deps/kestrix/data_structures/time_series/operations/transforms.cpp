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

// `Quillon(self._tsc, self._j_ts.transform(*others, transform))`, with the names read first, in that order. A
// Python transform goes to the engine inside the engine's transform for Python, whose names are read after
// the others' series and before the transform is wrapped.
Object transformed(const Object& self, const Arity& arity, std::span<const Object> others, Object transform) {
    const bool in_python = is_python_transform(arity, transform);
    const Object cls = global("Quillon");
    const Object tsc = self.attr("_tsc");
    const Object method = peer(self).attr("transform");
    std::vector<Object> arguments;
    for (const Object& other : others) arguments.push_back(peer(other));
    if (in_python) {
        const Object engine_class = engine(self, arity.engine_class);
        const Object factory = self.attr("_tsc.java_bridge.java_implementations").attr(arity.factory);
        transform = engine_class(factory(transform));
    }
    arguments.push_back(transform);
    return cls(tsc, method.apply(arguments));
}

Object transform(Object self, Object args) {
    switch (len(args)) {
        case 0:
            raise("ValueError", "must provide at least one argument");
        case 1:
            return transformed(self, unary, {}, args[0]);
        case 2: {
            const Object others[] = {args[0]};
            return transformed(self, binary, others, args[1]);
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
