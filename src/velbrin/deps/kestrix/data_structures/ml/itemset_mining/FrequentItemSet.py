from velbrin.deps.kestrix._gate import gate as _gate
from velbrin.deps.kestrix.data_structures.cross_language.values import python_text
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.items import items_of


class FrequentItemSet:
    """Some `items`, and their `support`: the share of the series in which they were found together."""

    def __init__(self, j_fis):
        self._j_fis = j_fis

    @property
    def items(self):
        return items_of(self._j_fis.itemSet())

    @property
    def support(self):
        with _gate:
            return float(self._j_fis.support())

    def __repr__(self):
        with _gate:
            return python_text(self._j_fis.toString())
