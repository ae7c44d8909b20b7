import datetime

from velbrin.deps.kestrix._gate import gate as _gate

_MILLISECOND = datetime.timedelta(milliseconds=1)
_EPOCH = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)


class TRS:
    """A time reference system: ticks last one `granularity` each, and tick 0 begins at `start_time`.

    The engine drops what is finer than a millisecond from the granularity. A naive start time is in UTC.
    """

    def __init__(self, tsc, granularity=None, start_time=None, j_trs=None):
        with _gate:
            self._tsc = tsc
            self._granularity = _MILLISECOND if granularity is None else granularity
            self._start_time = _EPOCH if start_time is None else start_time
            if j_trs is None:
                duration = tsc.packages.java.time.Duration.ofMillis(self._granularity // _MILLISECOND)
                j_trs = tsc.packages.time_series.core.utils.TRS.of(duration, self._start_time)
            self._j_trs = j_trs

    @property
    def granularity(self):
        return self._granularity

    @property
    def start_time(self):
        return self._start_time

    def __repr__(self):
        return f"TRS(granularity={self.granularity!r}, start_time={self.start_time!r})"
