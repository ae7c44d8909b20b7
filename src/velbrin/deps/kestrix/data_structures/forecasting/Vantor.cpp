// The online forecasting model: a thin object over the engine's.
#include "Vantor_help.h"
#include "velbrin/deps/kestrix/data_structures/thin_classes.h"

namespace velbrin {
namespace {

Object peer(const Object& self) { return self.attr("_j_fm"); }

Object connector(const Object& self) {
    return self.attr("_tsc.packages.time_series.transforms.forecastors.PythonConnector");
}

void set_time_units(const Object& self) {
    self.set_attr("_time_units",
                  self.attr("_tsc.packages.time_series.forecasting.quillon.TimeUnits.Undefined"));
}

void init(const Object& self, const Object& tsc, const Object& algorithm, const Object& j_fm) {
    self.set_attr("_tsc", tsc);
    self.set_attr("_j_fm", j_fm.is_none()
                               ? tsc.call("packages.time_series.forecasting.models.Vantor", algorithm)
                               : j_fm);
    set_time_units(self);
}

enum class Element { timestamp, value };

// An element of a batch as the plain Python number that it stands for, so that a batch learns what its pairs
// would one by one. The engine reads the elements' repr, and NumPy writes a narrow float as the shortest text
// of its own width: 0.1 for the float32 that stands for 0.10000000149011612. Another kind of integer counts
// as `int(v)` gives it, and another kind of real value, such as a Fraction or a Decimal, as `float(v)` does.
// What is no number stays as it is, for the engine to refuse by its text: a timestamp that is not an integer
// too, as a float is, even a whole one.
Object plain_number(const Object& element, Element kind) {
    if (PyFloat_CheckExact(element.ptr()) || PyLong_CheckExact(element.ptr())) return element;
    const Object value = python_scalar(element);
    PyObject* const p = value.ptr();
    if (PyBool_Check(p)) return value;
    if (PyFloat_Check(p)) return as_double(value);
    if (PyLong_Check(p) || PyIndex_Check(p)) return global("int")(Object::steal(PyNumber_Index(p)));
    const PyNumberMethods* const number = Py_TYPE(p)->tp_as_number;
    if (kind == Element::value && !PyComplex_Check(p) && number && number->nb_float)
        return Object::steal(PyNumber_Float(p));
    return value;
}

// The text of the list that Python would write, of plain numbers.
Object batch_text(const Object& elements, Element kind) {
    const Object plain = list();
    for (const Object& element : elements) plain.call("append", plain_number(element, kind));
    return str(plain);
}

void update_model(const Object& self, const Object& timestamp, const Object& value) {
    if (isinstance(timestamp, global("list")) && isinstance(value, global("list"))) {
        // As two texts, the batch crosses to the engine in one call.
        const Object train = connector(self).attr("bulkTrain");
        const Object j_fm = peer(self), timestamps = batch_text(timestamp, Element::timestamp);
        const Object values = batch_text(value, Element::value);
        try {
            train(j_fm, timestamps, values);
        } catch (const Error& failure) {
            // The engine learns a batch whole or not at all, so a batch that its heap cannot hold leaves the
            // model as it was.
            const Object translate =
                import_from("velbrin.deps.kestrix.data_structures.cross_language.heap", "raise_memory_error");
            const Object what = Object("a batch of {:,} points").call("format", len(timestamp));
            translate(Object(failure.value()), what,
                      "update the model in smaller batches, or give Java more, as "
                      "JAVA_TOOL_OPTIONS=-Xmx8g does when it is set before the first series is made");
            throw;
        }
    } else if (isinstance(timestamp, global("int")) &&
               (isinstance(value, global("float")) || isinstance(value, global("int")))) {
        peer(self).call("updateModel", self.attr("_time_units"), timestamp, value);
    } else {
        raise("TypeError", "you must provide either 2 lists or an int and float");
    }
}

void reset_model(const Object& self) { peer(self).call("resetModel"); }

Object forecast_at(const Object& self, const Object& at) {
    return peer(self).call("forecastAt", python_scalar(at));
}

Object error_at(const Object& self, const Object& at) {
    return peer(self).call("errorAt", python_scalar(at));
}

Object bounds_at(const Object& self, const Object& at, const Object& confidence) {
    // JPype would take the real part of a NumPy complex for the engine's double.
    const Object bounds = peer(self).call("boundsAt", python_scalar(at), python_scalar(confidence));
    return list({bounds[0], bounds[1]});
}

void save(const Object& self, const Object& path) { connector(self).call("saveVantor", peer(self), path); }

Object get_state(const Object& self) {
    return dict({{"j_fm", str(connector(self).call("serializeModel", peer(self)))}});
}

void set_state(const Object& self, const Object& state) {
    self.set_attr("_tsc", import_from("velbrin.deps.kestrix.data_structures.context", "get_or_create")());
    self.set_attr("_j_fm", connector(self).call("deserializeModel", state["j_fm"]));
    set_time_units(self);
}

}  // namespace
}  // namespace velbrin

VELBRIN_MODULE(Vantor, module) {
    Class model({.name = "Vantor", .doc = help::model, .engine = true});
    model.def({"__init__", {"tsc", "algorithm", {"j_fm", Object()}}, {}, init});

    model.def({"update_model", {"timestamp", "value"}, help::update_model, update_model});
    model.def({"reset_model", {}, help::reset_model, reset_model});
    model.def({"is_initialized", {}, help::is_initialized, forward_to("_j_fm.isInitialized")});
    model.def({"forecast_at", {"at"}, help::forecast_at, forecast_at});
    model.def({"error_at", {"at"}, help::error_at, error_at});
    model.def({"bounds_at", {"at", "confidence"}, help::bounds_at, bounds_at});

    model.property({"average_interval", {}, help::average_interval, forward_to("_j_fm.getAverageInterval")});
    model.property(
        {"error_horizon_length", {}, help::error_horizon_length, forward_to("_j_fm.getErrorHorizonLength")});
    model.property(
        {"initial_time_updated", {}, help::initial_time_updated, forward_to("_j_fm.getInitialTimeUpdated")});
    model.property(
        {"last_time_updated", {}, help::last_time_updated, forward_to("_j_fm.getLastTimeUpdated")});

    model.def({"save", {"path"}, help::save, save});
    model.def({"__getstate__", {}, {}, get_state});
    model.def({"__setstate__", {"d"}, {}, set_state});
    define_str(model, "_j_fm");
    define_repr(model);
    model.define_in(module);
}
