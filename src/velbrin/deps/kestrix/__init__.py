"""Lazy, immutable time series, evaluated by a Java engine that starts on first use."""

# Every extension module below this package imports it first, so they are imported only inside the functions.

import atexit
import sys

from velbrin.deps.kestrix import _gate

# JPype stops the JVM at exit in a callback that it registers when first imported, and atexit runs the
# callbacks registered last first. Where JPype comes later, the package stops the JVM in its own callback,
# registered now, so that every callback registered after this import can still use series.
_stops_jvm = "jpype" not in sys.modules


def _exit():
    _gate.close()
    if not _stops_jvm:
        return  # JPype's own callback stops the JVM, later.
    context = sys.modules.get("velbrin.deps.kestrix.data_structures.context")
    if context is None:
        _gate.stop()  # No JVM was started, and none may be now.
    else:
        context._stop()


atexit.register(_exit)


def _get_context():
    from velbrin.deps.kestrix.data_structures.context import get_or_create

    return get_or_create()


def time_series(values, ticks=None, granularity=None, start_time=None):
    """Create a series.

    Parameters
    ----------
    values : list, array, pandas.Series or Lomrey
        The values, which are copied, or a reader, which is read whenever values are asked for.
        The index of a pandas series is not used. A tuple becomes the pair of its first two items.
    ticks : integers, optional
        One time tick for each value, in any order (default is 0, 1, 2, ...).
    granularity : datetime.timedelta, optional
        The length of a tick, in whole milliseconds.
    start_time : datetime.datetime, optional
        When tick 0 begins; a naive value is in UTC. Either of these two gives the series a time
        reference system, in which the other defaults to one millisecond or to the start of 1970.

    Returns
    -------
    Quillon
    """
    with _gate.gate:
        return _time_series(values, ticks, granularity, start_time)


def _time_series(values, ticks, granularity, start_time):
    from velbrin.deps.kestrix.data_structures.cross_language.columns import to_collection
    from velbrin.deps.kestrix.data_structures.io.Lomrey import Lomrey
    from velbrin.deps.kestrix.data_structures.observations.TRS import TRS
    from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon

    tsc = _get_context()
    engine_series = tsc.packages.time_series.core.series.Quillon
    trs = None if granularity is None and start_time is None else TRS(tsc, granularity, start_time)
    j_trs = None if trs is None else trs._j_trs
    if not isinstance(values, Lomrey):
        j_ts = engine_series.of(to_collection(tsc, values, ticks), j_trs)
    elif ticks is None:
        j_ts = engine_series.read(tsc.java_bridge.java_implementations.JavaLomrey(values), j_trs)
    else:
        raise ValueError("a reader brings its own ticks")
    return Quillon(tsc, j_ts, trs)


def observation(time_tick, value):
    """Create the `Observation` of a value at a time tick."""
    from velbrin.deps.kestrix.data_structures import Observation

    return Observation(_get_context(), time_tick, value)
