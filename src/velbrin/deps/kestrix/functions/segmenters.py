"""Segmentation transforms for `Quillon.to_segments`."""

from velbrin.deps.kestrix import _get_context
from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import python_value


def at_gaps(max_gap):
    """Begin a new segment wherever neighbours lie more than `max_gap` ticks apart."""
    with _gate:
        segmenters = _get_context().packages.time_series.transforms.segmenters
        return segmenters.Partitions.atGaps(python_value(max_gap))
