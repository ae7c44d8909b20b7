from collections.abc import Mapping

from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import to_python


class BoundMultiQuillon(Mapping):
    """Several `BoundQuillon`s, each under its key."""

    def __init__(self, tsc, j_observations):
        with _gate:
            self._tsc = tsc
            self._j_observations = j_observations
            self._series = to_python(tsc, j_observations)

    def __getitem__(self, key):
        return self._series[key]

    def __iter__(self):
        return iter(self._series)

    def __len__(self):
        return len(self._series)

    def __repr__(self):
        return repr(self._series)
