from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.Stats import Stats


class NumStats(Stats):
    """The `Stats` of a series of numbers, with `min`, `max`, `mean`, the sample's `std` and `median`."""

    def __init__(self, tsc, j_stats):
        with _gate:
            super().__init__(tsc, j_stats.stats())
            self.min = float(j_stats.min())
            self.max = float(j_stats.max())
            self.mean = float(j_stats.mean())
            self.std = float(j_stats.std())
            self.median = float(j_stats.median())
