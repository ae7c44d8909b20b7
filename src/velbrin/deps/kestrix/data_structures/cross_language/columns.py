"""Hands ticks and values to the engine, each column in one call."""

import operator
from collections.abc import Iterable, Mapping, Set

import numpy as np
from jpype import JArray, JObject

from velbrin.deps.kestrix.data_structures.cross_language import heap
from velbrin.deps.kestrix.data_structures.cross_language.values import python_value, to_engine

# Values that JPype converts in one call, about a megabyte of the engine's heap.
_PART = 1 << 15

# By NumPy's kind: the type that crosses, and the engine's method that takes it.
_PRIMITIVES = {
    "b": (np.bool_, "ofBooleans"),
    "i": (np.int64, "ofLongs"),
    "u": (np.int64, "ofLongs"),
    "f": (np.float64, "ofDoubles"),
}


def to_collection(tsc, values, ticks):
    """The engine's collection of the values at the ticks, or at 0, 1, 2, ... if these are None."""
    values = _column(values, "values")
    ticks = np.arange(len(values), dtype=np.int64) if ticks is None else _ticks(ticks)
    if len(ticks) != len(values):
        raise ValueError(f"there are {len(ticks)} ticks for {len(values)} values")
    try:
        return _in_engine(tsc, values, ticks)
    except (MemoryError, tsc.packages.java.lang.OutOfMemoryError) as error:
        # The JVM goes on: only this series did not fit, and what was converted of it is dropped by now.
        heap.recover()
        held = f"{len(values):,} values" if len(values) != 1 else "this value"
        raise MemoryError(f"the engine's heap cannot hold {held}: {heap.ADVICE}") from error


def _in_engine(tsc, values, ticks):
    connector = tsc.packages.time_series.core.utils.PythonConnector
    if isinstance(values, np.ndarray):
        dtype, method = _PRIMITIVES[values.dtype.kind]
        return getattr(connector, method)(ticks, _primitive(values, dtype))
    try:
        j_values = [to_engine(tsc, value) for value in values]
        try:
            return connector.ofObjects(ticks, _object_array(j_values))
        except TypeError as error:
            # Named as they reached the engine: a NumPy complex is refused as the Python complex is.
            kinds = ", ".join(sorted({type(python_value(value)).__name__ for value in values}))
            raise TypeError(f"the engine cannot hold all of these types of values: {kinds}") from error
    except UnicodeEncodeError:
        _refuse_surrogates(values)
        raise


def _refuse_surrogates(values):
    """Raises the `UnicodeEncodeError` of encoding as UTF-16 the first text among the values, or inside one,
    that holds a surrogate, and says at which index the value is. JPype's own error names neither. Even two
    surrogates that would make a pair are refused, as Python holds them as two characters."""
    for index, value in enumerate(values):
        try:
            _encode_texts(value)
        except UnicodeEncodeError as error:
            reason = f"{error.reason}; the value at index {index} holds this text"
            raise UnicodeEncodeError(error.encoding, error.object, error.start, error.end, reason) from None


def _encode_texts(value):
    value = python_value(value)
    if isinstance(value, str):
        value.encode("utf-16-le")
    elif isinstance(value, (list, tuple, Mapping)):
        # Only the first two items of a tuple reach the engine.
        items = [*value.keys(), *value.values()] if isinstance(value, Mapping) else value
        for item in items[:2] if isinstance(value, tuple) else items:
            _encode_texts(item)


def _object_array(j_values):
    """The engine's array of the values, which JPype fills a part at a time: a number becomes a Java object
    only there, and the heap must be asked between the parts whether it has room for more."""
    array = JArray(JObject)(len(j_values))
    for start in range(0, len(j_values), _PART):
        heap.check(f"{len(j_values):,} values")
        array[start : start + _PART] = j_values[start : start + _PART]
    return array


def _column(items, name):
    """An array where the items are numbers of one kind, else a list of them."""
    if isinstance(items, (str, bytes, Mapping, Set)) or not isinstance(items, Iterable):
        raise TypeError(f"{name} must be a list or an array, not {type(items).__name__}")
    if getattr(items, "ndim", 1) != 1:
        raise ValueError(f"{name} must have one dimension, not {items.ndim}")
    dtype = getattr(items, "dtype", None)
    # pandas' masked arrays have a `_mask` too, which is all that `is_masked` looks at.
    if isinstance(items, np.ma.MaskedArray) and np.ma.is_masked(items):
        items = items.tolist()
    elif isinstance(dtype, np.dtype) and dtype.kind in _PRIMITIVES:
        return np.asarray(items)
    elif hasattr(items, "to_numpy") and not isinstance(dtype, np.dtype):
        # pandas' own types: by default, integers with a gap among them would become floats.
        items = items.to_numpy(dtype=object, na_value=None)

    items = list(items)
    kinds = set(map(type, items))
    if len(kinds) == 1 and issubclass(kind := kinds.pop(), (int, float, np.bool_, np.floating)):
        array = np.array(items)
        # Integers that no one integer type holds come out as floats or objects.
        if not issubclass(kind, int) or array.dtype.kind in "bi":
            return array
    return items


def _ticks(ticks):
    ticks = _column(ticks, "ticks")
    if isinstance(ticks, list):
        try:
            # A NumPy value counts as the Python one: NumPy 2 takes no bool for an index, and Python does.
            return np.array([operator.index(python_value(tick)) for tick in ticks], dtype=np.int64)
        except TypeError as error:
            raise TypeError(f"ticks must be integers: {error}") from None
    if len(ticks) and ticks.dtype.kind not in "iu":
        raise TypeError(f"ticks must be integers, not {ticks.dtype}")
    return _primitive(ticks, np.int64)


def _primitive(array, dtype):
    if array.dtype.kind == "u" and int(array.max(initial=0)) > np.iinfo(np.int64).max:
        raise OverflowError(f"{array.max()} does not fit the engine's 64-bit integers")
    return np.ascontiguousarray(array, dtype=dtype)
