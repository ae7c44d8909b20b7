from velbrin.deps.kestrix._gate import gate as _gate


class Prediction:
    """A forecast `value`, its `lower_bound` and `upper_bound`, and its standard `error`."""

    def __init__(self, tsc, j_prediction):
        self._tsc = tsc
        self._j_prediction = j_prediction

    @property
    def value(self):
        with _gate:
            return float(self._j_prediction.value())

    @property
    def lower_bound(self):
        with _gate:
            return float(self._j_prediction.lowerBound())

    @property
    def upper_bound(self):
        with _gate:
            return float(self._j_prediction.upperBound())

    @property
    def error(self):
        with _gate:
            return float(self._j_prediction.error())

    def __eq__(self, other):
        with _gate:
            if not isinstance(other, Prediction):
                return NotImplemented
            return bool(self._j_prediction.equals(other._j_prediction))

    def __repr__(self):
        return (
            f"Prediction(value={self.value}, lower_bound={self.lower_bound}, "
            f"upper_bound={self.upper_bound}, error={self.error})"
        )
