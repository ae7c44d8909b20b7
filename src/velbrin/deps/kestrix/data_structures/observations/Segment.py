from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import to_python
from velbrin.deps.kestrix.data_structures.observations.BoundQuillon import BoundQuillon


class Segment(BoundQuillon):
    """The observations of a stretch of a series, from tick `start` to tick `end`.

    The bounds of a window of time, or of one around an anchor, may lie beyond the observations in it.
    """

    def __init__(self, tsc, j_segment, start, end):
        super().__init__(tsc, j_segment)
        self._j_segment = j_segment
        self._start = int(start)
        self._end = int(end)

    @property
    def start(self):
        return self._start

    @property
    def end(self):
        return self._end

    @property
    def annotations(self):
        """A dict of what `Orvatine` has attached to the segment."""
        with _gate:
            return to_python(self._tsc, self._j_segment.annotations())
