// Forecasting past the end of a series.
#include "series.h"

namespace velbrin {
namespace {

Object forecast(Object self, Object count, Object model, Object start, Object confidence) {
    const Object model_class =
        import_from("velbrin.deps.kestrix.data_structures.forecasting.Vantor", "Vantor");
    const Object prediction_class = import_from("velbrin.deps.kestrix.data_structures", "Prediction");
    // A `Vantor` is unwrapped and made into an engine forecaster; any other model is passed on as
    // it is.
    if (isinstance(model, model_class)) {
        model = engine(self, "transforms.forecastors.Forecasters.general")(model.attr("_j_fm"));
    }

    // Reading the forecasts happens inside `guarded` too, so an error raised while iterating is
    // handled like one from the forecast call.
    return guarded("forecasting", [&] {
        // As Python numbers: JPype would take the real part of a NumPy complex for the engine's double.
        std::vector<Object> arguments{python_scalar(count), model};
        // The start is left out rather than passed as null, so confidence is the third or the
        // fourth argument: 5 predictions with no options give (5, model, 1.0), while start 100 and
        // confidence 0.9 give (5, model, 100, 0.9).
        if (!start.is_none())
            arguments.push_back(is_datetime(start) ? to_zoned_date_time(self, start) : python_scalar(start));
        arguments.push_back(confidence.is_none() ? Object(1.0) : python_scalar(confidence));
        const Object forecasts = peer(self).attr("forecast").apply(arguments);

        const Object tsc = self.attr("_tsc"), builder = tsc.call("java_bridge.builder");
        for (const Object& observation : forecasts.call("iterator")) {
            const Object tick = observation.call("getTimeTick");
            const Object prediction = prediction_class(tsc, observation.call("getValue"));
            // Whether confidence was given decides the type of the values: without it, plain
            // predicted values; with it, whole `Prediction` objects, even for an explicit 1.0, the
            // number the engine gets by default.
            builder.call("add", tuple({tick, confidence.is_none() ? prediction.attr("value") : prediction}));
        }
        return builder.call("result");
    });
}

}  // namespace

// The body takes its arguments by position, so this parameter list must keep the order of
// `forecast` above, where `fm` arrives as `model`.
void define_forecasting(Class& cls) {
    cls.def({
        .name = "forecast",
        .parameters = {"num_predictions", "fm", {"start_training_time", {}}, {"confidence", {}}},
        .doc = help::forecast,
        .body = forecast,
    });
}

}  // namespace velbrin
