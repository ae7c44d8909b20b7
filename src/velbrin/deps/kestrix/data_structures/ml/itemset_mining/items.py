from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.cross_language.values import to_python


def items_of(j_item_set):
    """The items of an engine item set, as a list of plain Python values."""
    with _gate:
        return to_python(get_or_create(), j_item_set.items())
