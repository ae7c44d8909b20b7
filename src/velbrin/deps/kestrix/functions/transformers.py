"""Transforms for `Quillon.transform` and `Orvatine.transform_segments`."""

from velbrin.deps.kestrix import _get_context
from velbrin.deps.kestrix._gate import gate as _gate


def difference():
    """Each value minus the one before it; the first observation is dropped."""
    with _gate:
        return _get_context().packages.time_series.transforms.transformers.Transformers.difference()
