"""A NumPy scalar reaches the engine as the Python value that it stands for, on every way into the engine."""

import numpy as np
import pytest

from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.data_structures import Observation
from velbrin.deps.kestrix.functions import interpolators, reducers, segmenters

SCALARS = [
    np.True_,
    np.False_,
    np.int8(-5),
    np.int16(-300),
    np.int32(2**31 - 1),
    np.int64(-(2**63)),
    np.uint8(200),
    np.uint16(60000),
    np.uint32(2**32 - 1),
    np.uint64(7),
    np.uint64(2**63 + 5),  # beyond the engine's integers, as the Python int is
    np.float16(1.5),
    np.float32(0.1),
    np.float64(0.1),
]


def values(observations):
    return [observation.value for observation in observations]


def built(tsc, add):
    return values(add(tsc.java_bridge.builder()).result())


def mapped(result):
    """The way through the result of a map, which `result` makes of the value."""
    return lambda tsc, v: values(kestrix.time_series([0.0]).map(lambda x: result(v)).collect())


# Each way takes the context and a value, and gives back what the engine made of that value.
WAYS = {
    "map result": mapped(lambda v: v),
    "item of a list result": mapped(lambda v: [v, 1]),
    "items of a pair result": mapped(lambda v: (v, v)),
    "value in a dict result": mapped(lambda v: {"k": v}),
    "key of a dict result": mapped(lambda v: {v: 1}),
    "join result": lambda tsc, v: values(
        kestrix.time_series([0.0]).inner_join(kestrix.time_series([1.0]), lambda a, b: v).collect()
    ),
    "interpolated value": lambda tsc, v: values(
        kestrix.time_series([1.0, None, 3.0]).fillna(lambda history, future, tick: v).collect()
    )[1:2],
    "padding of a shift": lambda tsc, v: values(kestrix.time_series([1.0, 2.0]).shift(1, v).collect())[:1],
    "observation": lambda tsc, v: built(tsc, lambda b: b.add(Observation(tsc, 1, v))),
    "value of an added pair": lambda tsc, v: built(tsc, lambda b: b.add((1, v))),
    "list of added pairs": lambda tsc, v: built(tsc, lambda b: b.add_all([(1, v), (2, [v])])),
}


def outcome(way, tsc, value):
    try:
        result = way(tsc, value)
    except Exception as error:  # an integer beyond the engine's fails as the same Python int fails
        return type(error)
    return result, repr(result)  # the text tells 1 from 1.0 and True, also inside containers


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
@pytest.mark.parametrize("scalar", SCALARS, ids=[f"{type(s).__name__}({s})" for s in SCALARS])
def test_a_numpy_scalar_reaches_the_engine_as_its_python_value(tsc, way, scalar):
    python_value = scalar.item()
    assert type(python_value) in (bool, int, float)
    assert outcome(way, tsc, scalar) == outcome(way, tsc, python_value)


@pytest.mark.parametrize("way", ["map result", "observation", "value of an added pair", "interpolated value"])
def test_a_numpy_bool_stays_a_bool(tsc, way):
    assert WAYS[way](tsc, np.True_) == [True] and type(WAYS[way](tsc, np.False_)[0]) is bool


def test_reducer_arguments_and_filter_verdicts_are_taken_as_python_values():
    flags = kestrix.time_series([True, False, True])
    assert flags.reduce(reducers.has_duplicate(np.True_))
    assert not flags.reduce(reducers.has_duplicate(np.False_))
    numbers = kestrix.time_series([1.0, 2.0, 3.0, 4.0])
    assert numbers.reduce(reducers.percentile(np.float32(50))) == np.percentile([1.0, 2.0, 3.0, 4.0], 50)
    assert values(numbers.filter(lambda x: np.bool_(x > 2)).collect()) == [3.0, 4.0]


class Lines:
    def write(self, observations, encode_value, options):
        self.lines = [f"{o.time_tick} {encode_value(o.value)}" for o in observations]


def written(writer):
    out = Lines()
    writer.save(out, {})
    return out.lines


def trained():
    model = forecasters.auto(2)
    model.update_model([0, 1, 2, 3], [1.0, 2.0, 4.0, 8.0])
    return model


def series(n=4):
    return kestrix.time_series([float(v) for v in range(n)], ticks=range(0, 2 * n, 2))


# Each way takes a parameter and gives back what the engine made of it.
PARAMETERS = {
    "lag": lambda p: [o.time_tick for o in series().lag(p).collect()],
    "count of a shift": lambda p: values(series().shift(p, -1.0).collect()),
    "size of a segment": lambda p: len(series().segment(p).collect()),
    "period of a resample": lambda p: len(series().resample(p, interpolators.prev()).collect()),
    "argument of a reducer": lambda p: series(8).reduce(reducers.c3(p)),
    "count of a forecast": lambda p: len(series().forecast(p, forecasters.auto(2))),
    "bounds of materialize": lambda p: values(series().materialize(p, 5, p)),
    "bound of a slice": lambda p: values(series()[p:]),
    "bounds of write": lambda p: written(series().write(p, 5, p)),
    "inclusive of count": lambda p: series().count(p),
    "tick": lambda p: values(kestrix.time_series([1.0, 2.0], ticks=[0, p]).collect()),
    "minimum of auto": lambda p: str(forecasters.auto(p)),
    "time of forecast_at": lambda p: trained().forecast_at(p),
    "time of error_at": lambda p: trained().error_at(p),
    "time of bounds_at": lambda p: trained().bounds_at(p, 0.5),
    "gap of at_gaps": lambda p: [len(s.value) for s in series().to_segments(segmenters.at_gaps(p)).collect()],
}

# NumPy values and the Python values that they stand for.
STAND_INS = [(np.True_, True), (np.int32(1), 1), (np.uint8(3), 3), (np.array(2), 2), (np.array(True), True)]


@pytest.mark.parametrize("way", PARAMETERS.values(), ids=PARAMETERS.keys())
@pytest.mark.parametrize(("numpy_value", "python_value"), STAND_INS, ids=[repr(n) for n, _ in STAND_INS])
def test_a_numpy_parameter_counts_as_the_python_value_that_it_stands_for(way, numpy_value, python_value):
    expected = outcome(lambda tsc, p: way(p), None, python_value)
    assert not isinstance(expected, type)  # no error
    assert outcome(lambda tsc, p: way(p), None, numpy_value) == expected


def test_ticks_that_are_all_bools_are_refused_whatever_their_kind():
    for flag in (True, np.True_):
        with pytest.raises(TypeError, match="not bool"):
            kestrix.time_series([1.0, 2.0], ticks=[flag, flag])


def results(result):
    """The ways through a function's result that do not go through a map of plain values."""
    ones = kestrix.time_series([1.0, 2.0])
    return {
        "map_with_index result": values(ones.map_with_index(lambda value, index: result).collect()),
        "filter verdict": values(ones.filter(lambda value: result).collect()),
        "dtw cost": ones.reduce(ones, reducers.dtw(lambda a, b: result)),
    }


ARRAYS = [np.array(0.5), np.array(-5, dtype=np.int8), np.array(2**63 + 5, dtype=np.uint64), np.array(False)]


@pytest.mark.parametrize("array", ARRAYS, ids=[repr(a) for a in ARRAYS])
def test_an_array_of_no_dimensions_counts_as_its_one_value(tsc, array):
    for name, way in WAYS.items():
        if name != "key of a dict result":  # an array is no key
            assert outcome(way, tsc, array) == outcome(way, tsc, array.item())
    assert outcome(lambda tsc, v: values(kestrix.time_series([v]).collect()), tsc, array) == outcome(
        lambda tsc, v: values(kestrix.time_series([v]).collect()), tsc, array.item()
    )
    if array.dtype != np.uint64:
        assert results(array) == results(array.item())
