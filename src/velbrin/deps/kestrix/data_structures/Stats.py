from velbrin.deps.kestrix._gate import gate as _gate


class Stats:
    """What can be said of a series of any values.

    Attributes
    ----------
    count : int
        The number of observations.
    first_tick, last_tick : int or None
        None for an empty series.
    unique : int
        The number of distinct values.
    """

    def __init__(self, tsc, j_stats):
        with _gate:
            self._tsc = tsc
            self._j_stats = j_stats
            self.count = int(j_stats.count())
            self.first_tick = int(j_stats.firstTick()) if self.count else None
            self.last_tick = int(j_stats.lastTick()) if self.count else None
            self.unique = int(j_stats.unique())

    def __repr__(self):
        fields = (f"{name}={value}" for name, value in vars(self).items() if not name.startswith("_"))
        return f"{type(self).__name__}({', '.join(fields)})"
