"""Transforms for `Quillon.transform` and `Orvatine.transform_segments`."""

from velbrin.deps.kestrix import _get_context


def difference():
    """Each value minus the one before it; the first observation is dropped."""
    return _get_context().packages.time_series.transforms.transformers.Transformers.difference()
