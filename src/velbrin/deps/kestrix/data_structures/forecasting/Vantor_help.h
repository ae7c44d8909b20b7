/*
 * Holds the docstrings that the Vantor module attaches to its Python class, methods and
 * properties. They are compile-time pointers to string literals, so the text lives as long as the
 * program and nothing has to free it. The raw literals keep line breaks and indentation exactly as
 * written, and Python's help shows them that way. Behaviour promised here is carried out partly in
 * the binding code and partly in the engine, so a change to either may need a change of wording.
 */
#pragma once

namespace velbrin::help {

// The example is in doctest form, so its output has to match what the model really prints. The
// ellipsis frees only the text after `observations=10`; the algorithm's name and settings before
// it are compared literally.
constexpr auto model = R"(An online forecasting model, which has three components:

1. Wraps a forecasting algorithm (see :mod:`velbrin.deps.kestrix.forecasters`)
2. Updated in real-time with new scalar data, which modifies the components of the algorithm
3. Provides forecasts based on the most recent model updates

Attributes
----------
average_interval : float
    the average interval across all calls of `update_model`
error_horizon_length : int
    the error horizon length
initial_time_updated : int
    the first time value used to build the model
last_time_updated : int
    the most recent time value used to build the model

Examples
--------
>>> from velbrin.deps.kestrix import forecasters
>>> model = forecasters.auto(10)
>>> for timestamp in range(10):
...     model.update_model(timestamp, float(timestamp))
>>> print(model)  # doctest: +ELLIPSIS
Vantor[AutoSmoothing[minTrainingData=10], observations=10, ...]
>>> model.forecast_at(15)
15.0
)";

// Describes two separate paths in the binding. Lists are turned into text, so [1, 2] with [0.5, 1]
// reaches bulkTrain as "[1, 2]" and "[0.5, 1]"; a single pair goes to updateModel with the time
// units. A list paired with a number fits neither path and raises TypeError.
constexpr auto update_model = R"(update the model at a given timestamp

Two lists train it as their pairs would one by one, but in a single call to the engine.

Parameters
----------
timestamp : int or list
    time corresponding to the given data value
value : float or list
    data value to be trained into the model at the given timestamp

Notes
-----
A timestamp may repeat. One that runs backwards, a value that is not finite and lists of unequal length
are errors, and leave the model as it was. So is an update after the 2**53rd observation, the most that
a model can count.

Only lists take NumPy numbers and other kinds of number, each as the number that it stands for: a value as
float(v) gives it (a float32 of 0.1 is 0.10000000149011612), a timestamp, which must be an integer of some
kind, as int(v) does. Alone, the timestamp must be an int and the value an int or a float, which of NumPy's
numbers only float64 is; any other raises TypeError.
)";

// The reset acts on the engine object already held in `_j_fm`, which is not replaced.
constexpr auto reset_model = "reset the model to an uninitialized state";

constexpr auto is_initialized = R"(tell whether the model has seen enough data

Returns
-------
bool
    True if the model has been initialized and is ready for forecasting
)";

constexpr auto forecast_at = R"(forecast the value at a given time; an error until the model is initialized

Parameters
----------
at : int
    the time to forecast

Returns
-------
float
    a valid forecast value
)";

// NaN compares unequal even to itself, so callers need math.isnan to detect a missing estimate.
constexpr auto error_at = R"(estimate the standard error of the forecast at a given time

Parameters
----------
at : int
    the time of the forecast

Returns
-------
float
    the error estimate; NaN when the underlying algorithm does not support error computation, or has not
    seen enough data for it
)";

// The binding copies the first two items of the engine's answer into a new Python list, lower
// bound first.
constexpr auto bounds_at = R"(get the bounds between which the actual value lies with probability `confidence`

Parameters
----------
at : int
    the time in the future
confidence : float
    a number between 0 and 1

Returns
-------
list
    the lower and the upper bound; negative and positive infinity when they cannot be computed
)";

// The -1 marks a missing average, since an interval takes at least two samples; callers should
// check for it before computing with the result.
constexpr auto average_interval = R"(Returns
-------
float
    the average interval across all calls of `update_model`; -1 when 1 or fewer samples have been provided
)";

constexpr auto error_horizon_length = R"(Returns
-------
int
    the error horizon length, the number of recent one-step errors that the bounds rest on; 0 when not set
)";

// Zero is a valid first time, as in the class example, whose timestamps run from 0 to 9. Test for
// a negative number, not for a false one.
constexpr auto initial_time_updated = R"(Returns
-------
int
    the first time value used to build the model; negative when the model has not been initialized
)";

constexpr auto last_time_updated = R"(Returns
-------
int
    the most recent time value used to build the model; negative when the model has not been updated
)";

// Saving hands the engine's model and the path to the connector. Pickling takes another route: it
// stores the serialised model as text under `j_fm`, and restoring obtains a context before it
// rebuilds the model.
constexpr auto save = R"(save the model to a file

If saving fails, an earlier file at that path stays intact.

Parameters
----------
path : string
    path to file
)";

}  // namespace velbrin::help
