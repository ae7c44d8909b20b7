from velbrin.deps.kestrix.data_structures.time_series.Quillon import Quillon


class SegmentQuillon(Quillon):
    """A series whose values are `Segment`s. Its `transform` takes a reducer, and reduces each segment."""
