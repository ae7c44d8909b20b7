"""Interpolators that fill, resample, join and align without calling Python."""

from velbrin.deps.kestrix import _get_context
from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import to_engine


def _interpolators():
    return _get_context().packages.time_series.transforms.interpolators.Interpolators


def fill(value):
    """Always `value`."""
    with _gate:
        return _interpolators().fill(to_engine(_get_context(), value))


def prev():
    """The nearest earlier value.

    Where there is none, joins and aligns give None, and `fillna` leaves the gap as it was: None, NaN or the
    given null value.
    """
    with _gate:
        return _interpolators().prev()


def next():
    """The nearest later value.

    Where there is none, joins and aligns give None, and `fillna` leaves the gap as it was: None, NaN or the
    given null value.
    """
    with _gate:
        return _interpolators().next()
