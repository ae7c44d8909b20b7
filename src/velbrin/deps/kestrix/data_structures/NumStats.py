from velbrin.deps.kestrix._gate import through_gate
from velbrin.deps.kestrix.data_structures.Stats import Stats


class NumStats(Stats):
    """The `Stats` of a series of numbers, with `min`, `max`, `mean`, the sample's `std` and `median`."""

    @through_gate
    def __init__(self, tsc, j_stats):
        super().__init__(tsc, j_stats.stats())
        self.min = float(j_stats.min())
        self.max = float(j_stats.max())
        self.mean = float(j_stats.mean())
        self.std = float(j_stats.std())
        self.median = float(j_stats.median())
