"""Functions of a value that `map`, `filter` and `find` evaluate without calling Python."""

from velbrin.deps.kestrix import _get_context
from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import to_engine


def _expressions():
    return _get_context().packages.time_series.transforms.utils.python.Expressions


def id():
    """The value itself."""
    with _gate:
        return _expressions().id()


def eq(a, b):
    """Whether two expressions or constants are equal; 1 equals 1.0 and NaN equals NaN."""
    with _gate:
        tsc = _get_context()
        return _expressions().eq(to_engine(tsc, a), to_engine(tsc, b))
