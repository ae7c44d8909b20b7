import operator

from velbrin.deps.kestrix.data_structures.cross_language.values import to_observation


class BoundQuillon:
    """Observations that have been computed, in tick order. It is indexed by position, like a list."""

    def __init__(self, tsc, j_observations):
        self._tsc = tsc
        self._j_observations = j_observations

    def __len__(self):
        return int(self._j_observations.size())

    def __iter__(self):
        return map(self._at, range(len(self)))

    def __getitem__(self, index):
        positions = range(len(self))
        if isinstance(index, slice):
            return [self._at(position) for position in positions[index]]
        if not -len(positions) <= operator.index(index) < len(positions):
            raise IndexError(f"no position {index} among {len(positions)} observations")
        return self._at(positions[index])

    def is_empty(self):
        return len(self) == 0

    def first(self):
        """The first observation; `IndexError` if there is none."""
        return self[0]

    def last(self):
        """The last observation; `IndexError` if there is none."""
        return self[-1]

    def __eq__(self, other):
        if not isinstance(other, BoundQuillon):
            return NotImplemented
        return list(self) == list(other)

    def __repr__(self):
        return str(self._j_observations.toString())

    def _at(self, position):
        j_observations = self._j_observations
        return to_observation(self._tsc, j_observations.tickAt(position), j_observations.valueAt(position))
