// The factories of adapters. Each call makes a new instance of a class named like the factory, which the
// holder makes at the factory's first call and keeps: JPype before 1.8 never frees a class that `JImplements`
// made, so a class a call would leave some twenty objects behind for good.
#include "adapters.h"
#include "members.h"

namespace velbrin {
namespace {

struct Factory {
    // Serves as the holder's method name, the class name and the key in `_adapter_classes`, so it
    // must be unique: two rows of one name would share whichever class was made first.
    Name name;
    const char* parameter;
    std::string_view interface;  // A leading dot stands for the engine's root package.
    // A function rather than an Adapter, whose vectors could not stand in a constexpr table.
    Adapter (*adapter)();
};

// Rows may share an interface and differ in behaviour: `JavaLomrey` and `Lomrey` implement the
// same one, through `listing_reader` and `iterating_reader`.
constexpr Factory factories[] = {
    {"JavaLomrey", "py_reader_in", ".core.io.Lomrey", listing_reader},
    {"JavaToPythonUnaryTransformFunction", "py_func_in",
     ".core.transform.python.PythonUnaryTransformFunction", unary_transform},
    {"JavaToPythonBinaryTransformFunction", "py_func_in",
     ".core.transform.python.PythonBinaryTransformFunction", binary_transform},
    {"Interpolator", "interpolator_f_in", ".core.functions.Interpolator", interpolator},
    {"FilterFunction", "f_in", ".core.functions.FilterFunction", filter_function},
    {"UnaryMapFunction", "f_in", ".core.functions.UnaryMapFunction", unary_map_function},
    {"BinaryMapFunction", "f_in", ".core.functions.BinaryMapFunction", binary_map_function},
    {"NaryMapFunction", "f_in", ".core.functions.NaryMapFunction", nary_map_function},
    {"IObjectDistanceCalculator", "func_in",
     ".transforms.reducers.distance.dtw.algorithm.IObjectDistanceCalculator", distance_calculator},
    {"IMatcher", "func_in", ".transforms.reducers.distance.dl.algorithm.IMatcher", matcher},
    {"JavaDataSink", "python_data_sink_in", ".streaming.functions.DataSink", data_sink},
    {"JavaMultiDataSink", "python_multi_data_sink_in", ".streaming.functions.MultiDataSink", multi_data_sink},
    {"JavaQuillonWriteFormat", "python_time_series_writer_in", ".core.io.QuillonWriteFormat", write_format},
    {"JavaMultiQuillonWriteFormat", "python_multi_time_series_writer_in", ".core.io.MultiQuillonWriteFormat",
     multi_write_format},
    {"Lomrey", "py_reader_in", ".core.io.Lomrey", iterating_reader},
    {"UnaryMapFunctionTupleResultingInOptional", "func_in", ".core.functions.UnaryMapFunction",
     optional_pair_map_function},
    {"UnaryMapFunctionResultingInOptional", "func_in", ".core.functions.UnaryMapFunction",
     optional_map_function},
    {"IteratorMessageSupplier", "py_supplier_in", "java.util.function.Supplier", message_supplier},
    {"JavaPullStreamMultiLomrey", "py_reader_in", ".streaming.io.StreamMultiLomrey", stream_reader},
    {"JavaPushStreamMultiLomrey", "py_reader_in", ".streaming.io.StreamMultiLomrey", stream_reader},
    {"JavaDrawvane", "py_reader_in", ".streaming.io.StreamLomrey", stream_reader},
    {"JavaPushStreamLomrey", "py_reader_in", ".streaming.io.StreamLomrey", stream_reader},
};

Function constructor(const Adapter& adapter) {
    std::vector<Parameter> parameters{adapter.parameter};
    // The bridge goes first, in the order in which `make_adapter` passes the arguments.
    if (adapter.keeps_bridge) parameters.insert(parameters.begin(), "java_bridge");

    // Captures copies, since the Adapter is a local of `make_class` and is gone by the time an
    // instance is built.
    const auto store = [keeps_bridge = adapter.keeps_bridge, attribute = adapter.attribute,
                        memories = adapter.memories](std::span<const Object> values) {
        const Object& self = values.front();
        // `values` starts with self: it is {self, bridge, wrapped} with a bridge and {self,
        // wrapped} without, so the user's object is the last either way.
        if (keeps_bridge) self.set_attr("_java_bridge", values[1]);
        self.set_attr(attribute, values.back());
        for (const KindMemory& memory : memories) {
            // Both start as None. No value's class is None, so the first value misses the kept
            // code and has the bridge search for its kind.
            self.set_attr(memory.type_code, {});
            self.set_attr(memory.value_class, {});
        }
        return Object();
    };
    // The count includes self: 3 with a bridge, 2 without. The parameters are copied, not moved,
    // because their size is read after them.
    return {.name = "__init__", .parameters = parameters, .body = {1 + parameters.size(), store}};
}

Object make_class(const Factory& factory) {
    const Adapter adapter = factory.adapter();
    Class cls(
        {.name = factory.name, .enclosing = std::string("JPypeJavaImplementations.") + factory.name.text()});
    cls.def(constructor(adapter));
    // Taken by value, because the body is replaced while the Adapter is const.
    for (Function method : adapter.methods) {
        // The engine calls these, from any thread, until the JVM stops.
        method.body = from_engine(std::move(method.body));
        // JPype matches the methods marked with JOverride against the interface; the constructor
        // above belongs to Python alone and goes unmarked.
        cls.def(method, global("JOverride"));
    }

    std::string interface(factory.interface);
    // The leading dot stays and joins the root package to the rest. `java.util.function.Supplier`
    // has none and is used as written.
    if (interface.starts_with('.')) interface.insert(0, "com.zandor.research.time_series");
    return global("JImplements")(interface)(cls.create());
}

// `keeps_bridge` must be that of the factory's own Adapter, since it settles whether the
// constructor takes two arguments or one.
Object make_adapter(const Factory& factory, bool keeps_bridge, const Object& holder, const Object& wrapped) {
    const Object classes = holder.attr("_adapter_classes");
    // After a factory's first call this lookup finds the class, and no Adapter or class is built
    // again.
    Object implementation = classes.call("get", factory.name);
    // Two threads may make a factory's first class at once: both then use the one that was kept first.
    if (implementation.is_none())
        implementation = classes.call("setdefault", factory.name, make_class(factory));
    return keeps_bridge ? implementation(holder.attr("_java_bridge"), wrapped) : implementation(wrapped);
}

}  // namespace

void define_factories(Class& implementations) {
    implementations.def({
        .name = "__init__",
        .parameters = {"java_bridge"},
        .body = [](Object self, Object java_bridge) {
            super(self).call("__init__", java_bridge);
            // Belongs to one holder: a second holder makes and keeps classes of its own.
            self.set_attr("_adapter_classes", dict());
        },
    });
    // Iterates by reference because each body keeps the address of its row, which must outlive
    // this function. The table has static storage; a loop copy would leave the bodies with a
    // dangling reference.
    for (const Factory& factory : factories) {
        implementations.def({
            .name = factory.name,
            .parameters = {factory.parameter},
            .body = [&factory, keeps_bridge = factory.adapter().keeps_bridge](Object self, Object wrapped) {
                return make_adapter(factory, keeps_bridge, self, wrapped);
            },
        });
    }
}

}  // namespace velbrin
