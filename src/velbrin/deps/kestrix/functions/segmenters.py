"""Segmentation transforms for `Quillon.to_segments`."""

from velbrin.deps.kestrix import _get_context
from velbrin.deps.kestrix._gate import gate as _gate


def at_gaps(max_gap):
    """Begin a new segment wherever neighbours lie more than `max_gap` ticks apart."""
    with _gate:
        return _get_context().packages.time_series.transforms.segmenters.Partitions.atGaps(max_gap)
