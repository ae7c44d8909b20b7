// The help texts of the series. Their examples are run as tests.
#pragma once

namespace velbrin::help {

// Holds the docstrings that Python shows for the operations of a series, as constants that other
// sources pass on as the doc of a method definition. The longer ones are raw literals, so line
// breaks, quotes and indentation reach the reader just as they are typed here. The examples double
// as tests: the spacing of a printed line, a default value or the rounding of a result is part of
// what is checked, and must change together with the code. The joins and aligns build their texts
// from a template in join_help.cpp instead.
inline constexpr const char* series = R"(a lazily evaluated, immutable time-series

Every operation that returns a time-series only describes it and leaves this one as it is. Nothing is
computed, and no function is called, until values are asked for: by materializing, slicing, printing,
counting, reducing, describing, finding, forecasting or converting to a data frame.

Examples
--------
The examples of all operations begin with these imports:

>>> from velbrin.deps import kestrix
>>> from velbrin.deps.kestrix import forecasters
>>> from velbrin.deps.kestrix.functions import interpolators, reducers
>>> kestrix.time_series([1.0, 2.0, 3.0]).filter(lambda v: v > 1).map(lambda v: v * 10).print()
TimeStamp: 1     Value: 20.0
TimeStamp: 2     Value: 30.0
)";

// None here does not mean that the ticks have no time reference system. A series needs one before
// with_trs can be called on it, and still shows None until then.
inline constexpr const char* trs =
    "TRS: the time reference system of a time-series that with_trs returned, and None for any other";

// With a granularity of one second, the tick for 1970-01-01 00:01:00 becomes 60, and with a
// start_time of 00:00:30 on that day it becomes 30. A granularity of 1500 microseconds is
// truncated to 1 ms.
inline constexpr const char* with_trs = R"(map the time-ticks onto another time reference system

Each tick becomes (its time - start_time) / granularity. This time-series must already have a time
reference system.

Parameters
----------
granularity : datetime.timedelta, optional
    the length of one time-tick, truncated to whole milliseconds (default is 1 ms)
start_time : datetime.datetime, optional
    the time of tick 0; a naive value is UTC (default is 1970-01-01 UTC)

Returns
-------
Quillon
    a new time-series, whose trs is the new time reference system
)";

// The function sees the value and never the tick, which is why the ticks cannot change. A function
// that returns (1, 2, 3) leaves the value (1, 2).
inline constexpr const char* map = R"(replace each value by the result of a function

Parameters
----------
func : func or expression
    given a value, returns the new value; of a tuple, the engine keeps the first two items

Returns
-------
Quillon
    a new time-series with the same time-ticks
)";

// Unlike with map, the function also decides the tick. In the example it calls the observation
// itself to make the new one: ticks 0 and 1 times 10 give 0 and 10, and the values change sign.
inline constexpr const char* map_observation = R"(replace each observation by the result of a function

Parameters
----------
func : func
    given an Observation, returns the new Observation

Returns
-------
Quillon
    a new time-series

Examples
--------
>>> kestrix.time_series([1.0, 2.0]).map_observation(lambda o: o(o.time_tick * 10, -o.value)).print()
TimeStamp: 0     Value: -1.0
TimeStamp: 10     Value: -2.0
)";

// The value comes first and the index second, the reverse of the pairs that Python's enumerate
// yields.
inline constexpr const char* map_with_index =
    R"(replace each value by the result of a function of it and its index

Parameters
----------
func : func or expression
    given a value and its index, returns the new value

Returns
-------
Quillon
    a new time-series with the same time-ticks
)";

// A function that returns [v, v] puts two observations on one tick, so the ticks of the result
// need not be distinct. One that returns [v] or [] acts as a filter.
inline constexpr const char* flatmap = R"(replace each value by any number of values at the same time-tick

Parameters
----------
func : func
    given a value, returns a list of new values; an empty list drops the observation

Returns
-------
Quillon
    a new time-series
)";

// The observations that are kept hold on to their ticks and are not renumbered: in the example of
// the series text, dropping 1.0 at tick 0 leaves the ticks 1 and 2.
inline constexpr const char* filter = R"(keep the observations whose value a function accepts

Parameters
----------
func : func or expression
    given a value, returns True to keep its observation

Returns
-------
Quillon
    a new time-series
)";

// A null_value takes the place of None and is not added to it, so with NaN given, a None no longer
// counts as missing. In the example the NaN at tick 1 takes the value before it, 1.0.
inline constexpr const char* fillna = R"(replace missing values by interpolated ones

Parameters
----------
interpolator : func or interpolator
    given the history, the future and a time-tick, returns the value for that time-tick
null_value : any, optional
    the value that counts as missing in place of None, such as NaN

Returns
-------
Quillon
    a new time-series with the same time-ticks

Examples
--------
>>> kestrix.time_series([1.0, float("nan")]).fillna(interpolators.prev(), float("nan")).print()
TimeStamp: 0     Value: 1.0
TimeStamp: 1     Value: 1.0
)";

// The first tick anchors the grid: a series that begins at tick 3 gets 3, 5, 7 and so on with a
// period of 2. In the example tick 1 has no observation, so the function supplies 0.0, while ticks
// 0 and 2 keep their own values. A slice with a step goes through this operation.
inline constexpr const char* resample = R"(put the observations on evenly spaced time-ticks, from the first on

Parameters
----------
period : int
    the distance between the new time-ticks
func : func or interpolator
    given the history, the future and a time-tick without an observation, returns the value for it

Returns
-------
Quillon
    a new time-series

Examples
--------
>>> kestrix.time_series([1.0, 2.0], ticks=[0, 2]).resample(1, interpolators.fill(0.0)).print()
TimeStamp: 0     Value: 1.0
TimeStamp: 1     Value: 0.0
TimeStamp: 2     Value: 2.0
)";

// In the example segment(2) yields the windows 1.0, 2.0 and 2.0, 4.0, whose averages are 1.5 and
// 3.0. The last observation starts no window of its own, because short windows are left out by
// default.
inline constexpr const char* transform = R"(apply a transform to this time-series, or to this one and another

Parameters
----------
args
    a unary transform, or another time-series and a binary transform. A transform is one of the engine, or
    an instance of a subclass of UnaryTransform or BinaryTransform. A reducer transforms a time-series of
    segments into one value for each segment.

Returns
-------
Quillon
    a new time-series

Examples
--------
>>> kestrix.time_series([1.0, 2.0, 4.0]).segment(2).transform(reducers.average()).print()
TimeStamp: 0     Value: 1.5
TimeStamp: 1     Value: 3.0
)";

// Equal ticks are kept and not merged: ticks 0 and 2 combined with 1 and 2 give 0, 1, 2, 2, where
// the first 2 is this series' own.
inline constexpr const char* concat = R"(combine the observations of this time-series and another

Parameters
----------
other_time_series : Quillon
    the time-series to append

Returns
-------
Quillon
    the observations of both in the order of their time-ticks, this one's first where ticks are equal
)";

// The ticks change and the values stay with them, the opposite of shift: a lag of 2 takes the
// ticks 0, 1, 2 to 2, 3, 4.
inline constexpr const char* lag = R"(move every observation later in time

Parameters
----------
lag_amount : int
    the number of time-ticks to lag by

Returns
-------
Quillon
    a new time-series
)";

// The amount counts records, not ticks: on the ticks 0, 10, 20 a shift by 1 moves the value at 0
// to 10. In the example 1.0 lands on the third record, the first two get the default, and 2.0 and
// 3.0 fall off the end.
inline constexpr const char* shift = R"(move the values along the observations, keeping the time-ticks

Parameters
----------
shift_amount : int
    the number of records to shift by, backwards if negative
default_value : any, optional
    the value of the records that are left without one (default is None)

Returns
-------
Quillon
    a new time-series

Examples
--------
>>> kestrix.time_series([1.0, 2.0, 3.0]).shift(2, -1.0).print()
TimeStamp: 0     Value: -1.0
TimeStamp: 1     Value: -1.0
TimeStamp: 2     Value: 1.0
)";

// The caching belongs to the series that is returned, so a caller has to go on with that one.
// Calling this and dropping the result has no effect on the original.
inline constexpr const char* cache = R"(keep the values once they are computed

Parameters
----------
cache_size : int, optional
    the most observations to keep (default is the largest long value)

Returns
-------
Quillon
    a new time-series with the same observations
)";

inline constexpr const char* uncache = R"(stop keeping computed values

Returns
-------
Quillon
    a new time-series with the same observations
)";

// It differs from transform in what it returns: a SegmentQuillon, where transform promises a plain
// Quillon.
inline constexpr const char* to_segments = R"(segment this time-series with a transform of the engine

Parameters
----------
segment_transform : transform
    the transform which will result in a time-series of segments

Returns
-------
SegmentQuillon
    a new time-series of segments
)";

// Window and step count observations, whatever the distance between their ticks. A step below the
// window makes windows overlap, an equal one puts them end to end, and a larger one leaves
// observations out.
inline constexpr const char* segment = R"(cut sliding windows of a number of observations

Parameters
----------
window : int
    the number of observations in a window
step : int, optional
    how many observations the window slides (default is 1)
enforce_size : bool, optional
    if False, windows with fewer observations are produced as well (default is True)

Returns
-------
SegmentQuillon
    a new time-series of segments
)";

// The members of a segment need not be neighbours: the values 1, 2, 3, 4 with the key v % 2 give
// one segment of 1 and 3 and one of 2 and 4.
inline constexpr const char* segment_by = R"(group the observations by a key

Parameters
----------
func : func
    given a value, returns its key

Returns
-------
SegmentQuillon
    a new time-series with one segment for each key
)";

// Window and step count ticks here, not observations as in segment. Gaps in the series can
// therefore give empty windows, and a function applied to the segments must cope with them.
inline constexpr const char* segment_by_time = R"(cut sliding windows of a number of time-ticks

Parameters
----------
window : int
    the length of a window in time-ticks; a window may hold no observation
step : int
    how many time-ticks the window slides

Returns
-------
SegmentQuillon
    a new time-series of segments
)";

// In the example the anchors are 2.0 at tick 1 and 4.0 at tick 3. The first segment runs from 1 -
// 1 = 0 to 1 + 2 = 3 and holds four observations. The second runs from 2 to 5 but holds three, as
// the series ends at tick 4: the bounds come from the deltas, not from the data.
inline constexpr const char* segment_by_anchor = R"(cut one segment around every anchor point

Parameters
----------
func : func or expression
    given a value, returns True if it is an anchor point
left_delta : int
    how many time-ticks before the anchor its segment starts
right_delta : int
    how many time-ticks after the anchor its segment ends
perc : float, optional
    a number between 0 and 1.0, the share of the anchors to accept (default is all)

Returns
-------
SegmentQuillon
    a new time-series of segments, each at the time-tick of its anchor

Examples
--------
>>> segments = kestrix.time_series([1.0, 2.0, 3.0, 4.0, 5.0]).segment_by_anchor(lambda v: v % 2 == 0, 1, 2)
>>> [(o.time_tick, o.value.start, o.value.end, len(o.value)) for o in segments.collect()]
[(1, 0, 3, 4), (3, 2, 5, 3)]
)";

// Segments are runs of neighbours: by default 1, 1, 2, 2, 1 gives three of them, where segment_by
// with the value as its key would put all the ones together.
inline constexpr const char* segment_by_changepoint = R"(start a new segment wherever the values change

Parameters
----------
change_point : func, optional
    given the previous and the next value, returns True if a change lies between them (default is simple
    constant change: wherever they differ)

Returns
-------
SegmentQuillon
    a new time-series of segments
)";

// In the first example 0, 2 and 4 are markers, each kept in the segment that it closes: 0 to 0, 1
// to 2, 3 to 4, and then 5 alone, since two enclosing markers are not required. In the second, 0
// and 2 are start markers and 5 is the end marker. The last start before the end counts, which
// gives (2, 5); with start_on_first it would be (0, 5).
inline constexpr const char* segment_by_marker = R"(cut segments at marker points

The arguments are all positional or all keywords, in one of two forms:

    marker, start_inclusive, end_inclusive, requires_start_and_end
    start_marker, end_marker, start_inclusive, end_inclusive, start_on_first, end_on_first

Parameters
----------
marker : func
    given a value, returns True if it ends one segment and begins the next
start_marker : func
    given a value, returns True if it starts a segment
end_marker : func
    given a value, returns True if it ends a segment
start_inclusive : bool, optional
    keep the start marker in its segment; with one marker, keep it in the segment that it closes (default
    is True)
end_inclusive : bool, optional
    keep the end marker in its segment; with one marker, keep it in the segment that it opens (default is
    True)
start_on_first : bool, optional
    start on the first start marker before an end marker, not the last (default is False)
end_on_first : bool, optional
    end on the first end marker after a start marker, not the last (default is True)
requires_start_and_end : bool, optional
    make only segments that two markers enclose (default is False)

Returns
-------
SegmentQuillon
    a new time-series of segments

Raises
------
ValueError
    if there is an error in the input arguments

Examples
--------
>>> ts = kestrix.time_series([0.0, 1.0, 2.0, 3.0, 4.0, 5.0])
>>> segments = ts.segment_by_marker(lambda v: v % 2 == 0, True, False)
>>> [(o.value.start, o.value.end) for o in segments.collect()]
[(0, 0), (1, 2), (3, 4), (5, 5)]
>>> segments = ts.segment_by_marker(lambda v: v % 2 == 0 and v != 4, lambda v: v % 5 == 0 and v != 0)
>>> [(o.value.start, o.value.end) for o in segments.collect()]
[(2, 5)]
)";

// For observations at the ticks 0, 10 and 20, the range from 5 to 15 yields the one at 10. With
// inclusive it yields all three, as neither 5 nor 15 has an observation on it.
inline constexpr const char* materialize = R"(compute the observations of a range

Parameters
----------
start : int or datetime, optional
    the start of the range, itself included; a naive datetime is UTC (default is the first time-tick)
end : int or datetime, optional
    the end of the range, itself included (default is the last time-tick)
inclusive : bool, optional
    if True, also take the nearest observation beyond an end that has none on it

Returns
-------
BoundQuillon
    the observations

Raises
------
TSErrorWithMessage
    if the evaluation fails; the failure is its __context__
)";

inline constexpr const char* collect = "compute all observations: materialize() without a range";

// Both bounds must be passed here, but either may be None, which materialize then replaces by its
// default.
inline constexpr const char* get_values =
    "compute the observations of a range: materialize(start, end, inclusive)";

// In the example ts[1:-1] ends at 2 - 1 = 1, and with the stop included that leaves tick 1 alone.
// A Python list sliced in the same way also gives one item, but ts[0:2] gives three observations
// where a list gives two.
inline constexpr const char* get_item =
    R"(materialize a slice of time-ticks, or the range between two datetimes

The bounds of a slice are time-ticks, not positions, and its stop is included. Negative bounds count back
from the last time-tick. A step resamples to that period, filling with None.

Datetimes go in a pair, ts[start, end], both included. A slice of datetimes, ts[start:end], raises
TypeError.

Examples
--------
>>> ts = kestrix.time_series([1.0, 2.0, 3.0])
>>> [o.time_tick for o in ts[0:2]], [o.time_tick for o in ts[1:-1]]
([0, 1, 2], [1])
>>> import datetime
>>> day, first = datetime.timedelta(days=1), datetime.datetime(2024, 1, 1)
>>> daily = kestrix.time_series([1.0, 2.0, 3.0], granularity=day, start_time=first)
>>> [o.value for o in daily[first + day, first + 2 * day]]
[2.0, 3.0]
)";

// Anything callable is taken for a test, so a callable cannot be looked for as a value. A match
// whose own value is None still comes back as an Observation.
inline constexpr const char* find = R"(find an observation by its value

Parameters
----------
func_or_value : func, expression or any
    a test of a value, or the value to look for
find_first : bool, optional
    if True return the first match, otherwise the last (default is True)

Returns
-------
Observation
    the match, or None if there is none
)";

inline constexpr const char* count = R"(count the observations, computing them if necessary

Parameters
----------
inclusive : bool, optional
    if True, use inclusive bounds

Returns
-------
int
    the number of observations
)";

// The other series comes before the reducer in the binary form. The example wraps the result in
// float() because it is handed over as the engine returns it, and its printed form is not
// promised.
inline constexpr const char* reduce = R"(reduce this time-series, or this one and another, to one value

Parameters
----------
args
    a unary reducer, or another time-series and a binary reducer

Returns
-------
any
    the reducer's result, as the engine returns it

Raises
------
TSErrorWithMessage
    if the reduction fails; the failure is its __context__

Examples
--------
>>> float(kestrix.time_series([1.0, 2.0, 3.0]).reduce(reducers.sum()))
6.0
)";

// The type of the result depends on the values, so the extra numeric statistics can be read where
// the values are floats.
inline constexpr const char* describe =
    R"(retrieve time-series statistics computed from all values in this time-series

Returns
-------
Stats or NumStats
    the basic statistics for this time-series or additional numeric statistics if float
)";

// A single bound is refused with a ValueError, while materialize fills in the missing one.
inline constexpr const char* write = R"(make a writer for this time-series, or for a range of it

Parameters
----------
start : int or datetime, optional
    the start of the range, itself included; give both bounds or neither
end : int or datetime, optional
    the end of the range, itself included
inclusive : bool, optional
    if True, also take the nearest observation beyond an end that has none on it

Returns
-------
QuillonWriter
    the writer; nothing is written yet
)";

// Without a time reference system the ticks are printed even when human_readable is True, as the
// examples in these texts show.
inline constexpr const char* print = R"(print this time-series, or a range of it, one observation to a line

Parameters
----------
start : int or datetime, optional
    the start of the range, itself included; give both bounds or neither
end : int or datetime, optional
    the end of the range, itself included
inclusive : bool, optional
    if True, also take the nearest observation beyond an end that has none on it
human_readable : bool, optional
    if True, show date-times where there is a time reference system (default is True)
)";

// The date conversion hangs on the column's name: by default read_json tries columns whose label
// begins with timestamp as dates. The orient keyword is fixed and raises TypeError if it is
// passed.
inline constexpr const char* to_df =
    R"(convert this time-series to a data frame with the columns timestamp and value

Parameters
----------
inclusive : bool, optional
    if True, use inclusive bounds
kwargs
    passed on to pandas.read_json. By default it takes large time-ticks for dates (convert_dates=False keeps
    them), narrows the values' type (dtype=False keeps it) and may round the last digits of a float
    (precise_float=True keeps them).

Returns
-------
pandas.DataFrame
    one row for each observation
)";

inline constexpr const char* forecast = R"(forecast values past the end of this time-series

Parameters
----------
num_predictions : int
    the number of forecasts past the end of the time-series to retrieve
fm : Vantor
    the forecasting model to use; a copy of it is trained
start_training_time : int or datetime, optional
    the point at which to start training the forecasting model (default is the first time-tick)
confidence : float, optional
    a number between 0 and 1 used in calculating the confidence interval

Returns
-------
BoundQuillon
    the forecast values; given a confidence, Predictions with a value, bounds and an error

Examples
--------
>>> ts = kestrix.time_series([float(i) for i in range(10)])
>>> [(o.time_tick, round(o.value.value, 6)) for o in ts.forecast(5, forecasters.auto(8), confidence=0.99)]
[(10, 10.0), (11, 11.0), (12, 12.0), (13, 13.0), (14, 14.0)]
)";

}  // namespace velbrin::help
