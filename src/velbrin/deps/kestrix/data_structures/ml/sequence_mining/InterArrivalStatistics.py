from velbrin.deps.kestrix._gate import through_gate


class InterArrivalStatistics:
    """The `min`, `max`, `mean` and `std` of the ticks between one item set of a subsequence and the next."""

    @through_gate
    def __init__(self, j_statistics):
        self._j_statistics = j_statistics
        self.min = float(j_statistics.min())
        self.max = float(j_statistics.max())
        self.mean = float(j_statistics.mean())
        self.std = float(j_statistics.std())

    @through_gate
    def __repr__(self):
        return str(self._j_statistics)
