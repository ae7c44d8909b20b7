from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import python_text


class InterArrivalStatistics:
    """The `min`, `max`, `mean` and `std` of the ticks between one item set of a subsequence and the next."""

    def __init__(self, j_statistics):
        with _gate:
            self._j_statistics = j_statistics
            self.min = float(j_statistics.min())
            self.max = float(j_statistics.max())
            self.mean = float(j_statistics.mean())
            self.std = float(j_statistics.std())

    def __repr__(self):
        with _gate:
            return python_text(self._j_statistics.toString())
