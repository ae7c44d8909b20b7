"""A NumPy scalar reaches the engine as the Python value that it stands for, on every way into the engine."""

import numpy as np
import pytest

from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures import Observation
from velbrin.deps.kestrix.functions import reducers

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
