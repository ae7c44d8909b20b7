"""Deep conversion between plain Python values and the engine's.

The bridge's own conversions are shallow: they leave numbers boxed and the items of a pair as they are.
"""

import functools

import numpy as np
from jpype import JDouble, JLong

from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures import Observation, Prediction
from velbrin.deps.kestrix.data_structures.NumStats import NumStats
from velbrin.deps.kestrix.exceptions import TSErrorWithMessage

_LONGS = range(-(2**63), 2**63)
# The kinds of the values of an engine block, which say in which of its columns each lies.
_OTHER, _NULL, _DOUBLE, _LONG, _BOOLEAN, _TEXT = range(6)
# Stands in a block for a value that could not be converted, so that the failure belongs to its position
# alone: it comes again, from that value, when the position is read.
UNREAD = object()
COLLECTING = (
    "There was an issue collecting data, this may be caused by incorrect types given to chained operations"
)


def to_engine(tsc, value):
    """The form in which the engine takes a value."""
    value = python_value(value)
    if isinstance(value, list):
        value = [to_engine(tsc, item) for item in value]
    elif isinstance(value, tuple):
        if len(value) < 2:
            raise ValueError(f"a tuple becomes a pair, so it needs two items: {value!r}")
        value = (to_engine(tsc, value[0]), to_engine(tsc, value[1]))
    elif isinstance(value, dict):
        value = {to_engine(tsc, key): to_engine(tsc, item) for key, item in value.items()}
    elif isinstance(value, int) and int(value) not in _LONGS:
        raise OverflowError(f"{value} does not fit the engine's 64-bit integers")
    return tsc.java_bridge.cast_to_j_if_necessary(value)


def python_value(value):
    """The Python value, or the list, that a NumPy scalar or array stands for; any other value as it is."""
    if not isinstance(value, (np.generic, np.ndarray)):
        return value
    # Of a date or a duration in nanoseconds `tolist` would make a bare integer.
    if value.dtype.kind not in "biufcUOT":
        raise TypeError(f"the engine cannot hold values of type {value.dtype}")
    # `tolist` leaves the long double types as they are. A complex is kept, to be refused as Python's is.
    widest = {"f": np.float64, "c": np.complex128}.get(value.dtype.kind)
    return (value.astype(widest) if widest else value).tolist()


def to_python(tsc, value):
    """An engine value as exact Python numbers, texts and containers, or in its wrapper."""
    return _converter(tsc, type(value))(value)


def read_value(tsc, value):
    """`to_python` for a value that the engine computed: a value that has no Python form fails as evaluating
    does, with `TSErrorWithMessage`, the reason being its context."""
    try:
        return to_python(tsc, value)
    except Exception:
        # The failure stays the context, as in every such error, and a traceback shows it first.
        raise TSErrorWithMessage(COLLECTING)  # noqa: B904


def python_text(j_text):
    """Python's text for a Java text, the same with every JPype release. A Java text that holds half of a
    surrogate pair alone, or a low half before a high one, has no Python form: it raises the
    `UnicodeDecodeError` of decoding its UTF-16 units, and is never changed into other characters."""
    try:
        text = str(j_text)
    except UnicodeDecodeError:
        text = None
    # JPype 1.4 decodes any two halves that stand side by side as one character, in either order: only a
    # character beyond the first 65,536 can be such a pair.
    if text is not None and (text.isascii() or max(text) <= "\uffff" or j_text.equals(text)):
        return text
    units = np.asarray(j_text.toCharArray()).astype("<u2").tobytes()
    return units.decode("utf-16-le")


def to_observation(tsc, time_tick, j_value):
    """An `Observation` whose value is plain Python."""
    # Built from the engine's value: converting back costs time, and fails for a pair that holds a list.
    observation = Observation(tsc, int(time_tick), j_value)
    observation._value = to_python(tsc, j_value)
    return observation


def block_columns(tsc, j_block):
    """The ticks, the plain Python values and the engine's values of one of the engine's blocks. Where a value
    is a number, a truth value, a text or None, the engine takes the plain one as it is. A value that cannot
    be converted is `UNREAD`, and the others are read all the same."""
    kinds = np.array(j_block.kinds())
    values = np.full(len(kinds), None, dtype=object)
    longs = None
    for kind in (_DOUBLE, _LONG, _BOOLEAN):
        if (where := kinds == kind).any():
            if kind == _DOUBLE:
                values[where] = np.array(j_block.doubles())[where]
            else:
                longs = np.array(j_block.longs()) if longs is None else longs
                values[where] = longs[where] != 0 if kind == _BOOLEAN else longs[where]
    values = values.tolist()
    if len(where := np.flatnonzero(kinds == _TEXT)):
        texts, ends = str(j_block.texts()), np.cumsum(np.array(j_block.textLengths())).tolist()
        for position, start, end in zip(where.tolist(), [0, *ends], ends):
            values[position] = texts[start:end]
    j_values = values.copy()
    if len(where := np.flatnonzero(kinds == _OTHER)):
        for position, j_value in zip(where.tolist(), j_block.others()):
            j_values[position], values[position] = j_value, _converted(tsc, j_value)
    return np.array(j_block.ticks()).tolist(), values, j_values


def _converted(tsc, j_value):
    try:
        return to_python(tsc, j_value)
    except Exception:
        # A text that holds half of a surrogate pair, alone or in a container, for one.
        return UNREAD


def observation_of(tsc, time_tick, value, j_value):
    """An `Observation` of a plain Python value and of its engine form `j_value`. It builds its engine
    observation when first asked for it, as the constructor would have built it."""
    if value is UNREAD:
        with _gate:
            value = read_value(tsc, j_value)
    observation = Observation.__new__(Observation)
    observation._tsc = tsc
    observation._time_tick = time_tick
    observation._value = value
    observation._j_value = j_value
    return observation


@functools.cache
def _converter(tsc, kind):
    # The collections import this module.
    from velbrin.deps.kestrix.data_structures.observations.BoundQuillon import BoundQuillon
    from velbrin.deps.kestrix.data_structures.observations.Segment import Segment

    java, core = tsc.packages.java, tsc.packages.time_series.core
    plain = functools.partial(to_python, tsc)
    table = [
        (java.lang.Boolean, bool),
        (float, float),
        (int, int),
        (java.lang.String, python_text),
        (core.utils.Segment, lambda j: Segment(tsc, j, j.start(), j.end())),
        (core.utils.ObservationCollection, lambda j: BoundQuillon(tsc, j)),
        (core.observation.Observation, lambda j: to_observation(tsc, j.getTimeTick(), j.getValue())),
        (core.utils.Pair, lambda j: (plain(j.left()), plain(j.right()))),
        (core.utils.Prediction, lambda j: Prediction(tsc, j)),
        (core.utils.NumStats, lambda j: NumStats(tsc, j)),
        (java.util.Map, lambda j: {_hashable(plain(key)): plain(item) for key, item in j.items()}),
        (java.util.Collection, lambda j: [plain(item) for item in j]),
        ((JDouble[:], JLong[:]), lambda j: np.array(j).tolist()),
    ]
    return next((convert for base, convert in table if issubclass(kind, base)), lambda value: value)


def _hashable(key):
    if isinstance(key, dict):
        return frozenset(map(_hashable, key.items()))
    return tuple(map(_hashable, key)) if isinstance(key, (list, tuple)) else key
