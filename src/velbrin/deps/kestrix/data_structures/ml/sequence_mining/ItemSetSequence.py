from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import python_text
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.items import items_of


class ItemSetSequence:
    """The `item_sets` of a subsequence in their order, each a list of items."""

    def __init__(self, j_sequence):
        self._j_sequence = j_sequence

    @property
    def item_sets(self):
        with _gate:
            return [items_of(j_item_set) for j_item_set in self._j_sequence.itemSets()]

    def __repr__(self):
        with _gate:
            return python_text(self._j_sequence.toString())
