from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import python_text
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.items import items_of


class DiscriminatoryItemSet:
    """Some `items`, and their `lift`: how many times more often the series of interest had them all."""

    def __init__(self, j_dis):
        self._j_dis = j_dis

    @property
    def items(self):
        return items_of(self._j_dis.itemSet())

    @property
    def lift(self):
        with _gate:
            return float(self._j_dis.lift())

    def __repr__(self):
        with _gate:
            return python_text(self._j_dis.toString())
