"""A NumPy complex is refused on every way into the engine, as the Python complex is, and never loses its
imaginary part on the way."""

import numpy as np
import pandas as pd
import pytest

from sample_models import item_set_model
from sample_series import ListReader
from velbrin.deps import kestrix
from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.data_structures import Observation
from velbrin.deps.kestrix.functions import interpolators, reducers

# The imaginary part is what NumPy's casts to a real number would drop; without one, the real part alone would
# still be a plausible value. A share or a confidence lies between 0 and 1: the engine would refuse 3 for a
# reason of its own.
KINDS = [np.complex64(3 - 4j), np.complex128(3 - 4j), np.clongdouble(3 - 4j), np.array(3 - 4j)]
KINDS += [np.complex128(3), np.complex128(0.5 - 0.25j), np.complex64(0.5 - 0.25j)]


def values(observations):
    return [observation.value for observation in observations]


def built(tsc, add):
    return values(add(tsc.java_bridge.builder()).result())


def mapped(result):
    return lambda tsc, v: values(kestrix.time_series([0.0]).map(lambda x: result(v)).collect())


def distance(reducer):
    return lambda tsc, v: kestrix.time_series([1.0, 2.0]).reduce(
        kestrix.time_series([1.0, 3.0]), reducer(lambda a, b: v)
    )


def optional(factory, result):
    def way(tsc, v):
        adapter = getattr(tsc.java_bridge.java_implementations, factory)(lambda x: result(v))
        return adapter.evaluate(1.0).get()

    return way


def trained_model():
    model = forecasters.auto(2)
    for tick in range(4):
        model.update_model(tick, float(tick))
    return model


def ten():
    return kestrix.time_series([float(tick) for tick in range(10)])


# Each way takes the context and a value, and gives back what the engine made of that value.
WAYS = {
    "observation": lambda tsc, v: str(kestrix.observation(1, v)),
    "observation's tick": lambda tsc, v: str(Observation(tsc, v, 1.0)),
    "value of an added pair": lambda tsc, v: built(tsc, lambda b: b.add((1, v))),
    "list of added pairs": lambda tsc, v: built(tsc, lambda b: b.add_all([(1, 0.0), (2, v)])),
    "map result": mapped(lambda v: v),
    "item of a list result": mapped(lambda v: [1, v]),
    "item of a pair result": mapped(lambda v: (v, 1)),
    "value in a dict result": mapped(lambda v: {"k": v}),
    "key of a dict result": mapped(lambda v: {v: 1}),
    "join result": lambda tsc, v: values(
        kestrix.time_series([0.0]).inner_join(kestrix.time_series([1.0]), lambda a, b: v).collect()
    ),
    "flatmap result": lambda tsc, v: values(kestrix.time_series([0.0]).flatmap(lambda x: [v]).collect()),
    "filter verdict": lambda tsc, v: values(kestrix.time_series([0.0]).filter(lambda x: v).collect()),
    "interpolated value": lambda tsc, v: values(
        kestrix.time_series([1.0, None, 3.0]).fillna(lambda history, future, tick: v).collect()
    ),
    "optional result": optional("UnaryMapFunctionResultingInOptional", lambda v: v),
    "item of an optional pair": optional("UnaryMapFunctionTupleResultingInOptional", lambda v: (1, v)),
    "distance of observations": distance(reducers.dtw),
    "distance of values": distance(reducers.manhattan),
    "match": distance(reducers.dl),
    "reader's observation": lambda tsc, v: values(kestrix.time_series(ListReader([(0, v)])).collect()),
    "padding of a shift": lambda tsc, v: values(kestrix.time_series([1.0, 2.0]).shift(1, v).collect()),
    "null value of fillna": lambda tsc, v: values(
        kestrix.time_series([1.0, 2.0]).fillna(interpolators.prev(), v).collect()
    ),
    "filling interpolator": lambda tsc, v: values(
        kestrix.time_series([1.0, None]).fillna(interpolators.fill(v)).collect()
    ),
    "reducer argument": lambda tsc, v: kestrix.time_series([1.0, 2.0]).reduce(reducers.percentile(v)),
    "model update": lambda tsc, v: forecasters.auto(2).update_model(1, v),
    "batch of model updates": lambda tsc, v: forecasters.auto(2).update_model([1, 2], [1.0, v]),
    "confidence of bounds": lambda tsc, v: trained_model().bounds_at(5, v),
    "confidence of a forecast": lambda tsc, v: values(ten().forecast(2, trained_model(), confidence=v)),
    "number of forecasts": lambda tsc, v: values(ten().forecast(v, trained_model())),
    "start of training": lambda tsc, v: values(ten().forecast(2, trained_model(), v)),
    "share of anchors": lambda tsc, v: len(ten().segment_by_anchor(lambda x: x > 1, 1, 1, v).collect()),
    "reach of anchors": lambda tsc, v: len(ten().segment_by_anchor(lambda x: x > 1, v, 1).collect()),
    "size of segments": lambda tsc, v: len(ten().segment(v).collect()),
    "window of time": lambda tsc, v: len(ten().segment_by_time(v, 1).collect()),
    "bound of a range": lambda tsc, v: values(ten().materialize(1, v)),
    "threshold of a score": lambda tsc, v: item_set_model([(["a"], 2.0)]).score(
        kestrix.time_series(["a", "b"]).materialize(), v
    ),
    "item of a list of values": lambda tsc, v: values(kestrix.time_series([1.0, v]).collect()),
    "array of values": lambda tsc, v: values(kestrix.time_series(np.array([v])).collect()),
    "pandas series": lambda tsc, v: values(kestrix.time_series(pd.Series([v, v])).collect()),
}


def outcome(way, tsc, value):
    """What the way gave, or its error as type and text and the types of up to two reasons for it. A text that
    differs from the Python complex's only in naming the NumPy type reads as the Python complex's."""
    kind = type(value)
    try:
        result = way(tsc, value)
    except Exception as error:
        # A series reports the adapter's failure as its cause, and the engine's or the conversion's as the
        # context of its fixed text.
        reasons = [error]
        while (reason := reasons[-1].__cause__ or reasons[-1].__context__) is not None and len(reasons) < 3:
            reasons.append(reason)
        text = str(error)
        for name in (f"{kind.__module__}.{kind.__name__}", kind.__name__):
            text = text.replace(name, "complex")
        return [(type(error), text), *map(type, reasons[1:])]
    return result


@pytest.mark.parametrize("way", WAYS.values(), ids=WAYS.keys())
@pytest.mark.parametrize("kind", KINDS, ids=lambda v: repr(v))
def test_a_numpy_complex_is_refused_as_the_python_complex_is(tsc, way, kind):
    refusal = outcome(way, tsc, complex(kind))
    assert isinstance(refusal, list), f"a Python complex was taken: {refusal!r}"
    assert outcome(way, tsc, kind) == refusal
