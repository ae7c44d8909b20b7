import itertools
import operator

from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import (
    block_columns,
    observation_of,
    read_value,
)

# Observations cross from the engine this many at a time: enough to make the cost of a call vanish, few
# enough that a block of large values stays small.
BLOCK = 2048
# Values that two observations may share, since nobody can change them.
_IMMUTABLE = (float, int, bool, str, type(None))


class BoundQuillon:
    """Observations that have been computed, in tick order. It is indexed by position, like a list."""

    def __init__(self, tsc, j_observations):
        self._tsc = tsc
        self._j_observations = j_observations
        self._length = None
        # The block that indexing read last: (first position, ticks, values, engine values). It is
        # replaced whole, never changed, so a thread sees either the old block or the new one.
        self._recent = (0, [], [], [])

    def __len__(self):
        # Asked once: the engine may compute a collection on first use, and it never changes after.
        if self._length is None:
            with _gate:
                self._length = int(self._j_observations.size())
        return self._length

    def __iter__(self):
        return self._read(range(len(self)))

    def __getitem__(self, index):
        if isinstance(index, slice):
            return list(self._read(range(len(self))[index]))
        size, position = self._length or len(self), operator.index(index)
        if position < 0:
            position += size
        if not 0 <= position < size:
            raise IndexError(f"no position {index} among {size} observations")
        first, ticks, values, j_values = recent = self._recent
        if not first <= position < first + len(ticks):
            first, ticks, values, j_values = recent = self._read_around(position, recent)
            self._recent = recent
        offset = position - first
        value, j_value = values[offset], j_values[offset]
        if type(value) not in _IMMUTABLE:
            # Each reading gets a list, dict or wrapper of its own, as it would from the engine, and a value
            # that could not be converted raises its error again.
            value = read_value(self._tsc, j_value)
        return observation_of(self._tsc, ticks[offset], value, j_value)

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
        with _gate:
            return read_value(self._tsc, self._j_observations.toString())

    def _read_around(self, position, recent):
        """A block holding the position. A loop over positions in turn reads blocks twice as long each time,
        up to `BLOCK`, so that it costs what iteration costs; a lone look-up reads one observation."""
        with _gate:
            first, ticks = recent[0], recent[1]
            if position == first + len(ticks) and ticks:
                size = min(2 * len(ticks), BLOCK, len(self) - position)
            elif position == first - 1:
                size = min(2 * len(ticks), BLOCK, position + 1)
                position -= size - 1
            else:
                tick = int(self._j_observations.tickAt(position))
                j_value = self._j_observations.valueAt(position)
                return position, [tick], [read_value(self._tsc, j_value)], [j_value]
            read = self._tsc.packages.time_series.core.utils.ObservationBlock.read
            return (position, *block_columns(self._tsc, read(self._j_observations, position, 1, size)))

    def _read(self, positions):
        """The observations at the positions, a block at a time. Each reader has blocks of its own, so threads
        can share the collection."""
        tsc = self._tsc
        for first in range(0, len(positions), BLOCK):
            block = positions[first : first + BLOCK]
            # Not across the yields: a reader may stop half-way, and keep the rest for ever.
            with _gate:
                read = tsc.packages.time_series.core.utils.ObservationBlock.read
                columns = block_columns(tsc, read(self._j_observations, block.start, block.step, len(block)))
            yield from map(observation_of, itertools.repeat(tsc), *columns)
