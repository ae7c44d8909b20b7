from velbrin.deps.kestrix._gate import through_gate


class Prediction:
    """A forecast `value`, its `lower_bound` and `upper_bound`, and its standard `error`."""

    def __init__(self, tsc, j_prediction):
        self._tsc = tsc
        self._j_prediction = j_prediction

    @property
    @through_gate
    def value(self):
        return float(self._j_prediction.value())

    @property
    @through_gate
    def lower_bound(self):
        return float(self._j_prediction.lowerBound())

    @property
    @through_gate
    def upper_bound(self):
        return float(self._j_prediction.upperBound())

    @property
    @through_gate
    def error(self):
        return float(self._j_prediction.error())

    @through_gate
    def __eq__(self, other):
        if not isinstance(other, Prediction):
            return NotImplemented
        return bool(self._j_prediction.equals(other._j_prediction))

    def __repr__(self):
        return (
            f"Prediction(value={self.value}, lower_bound={self.lower_bound}, "
            f"upper_bound={self.upper_bound}, error={self.error})"
        )
