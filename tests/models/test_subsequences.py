import jpype
import pytest
from velbrin.deps.kestrix.data_structures.ml.sequence_mining.Kelvara import Kelvara
from velbrin.deps.kestrix.data_structures.ml.sequence_mining.Wembrel import Wembrel

from sample_models import engine


def j_statistics(size, frequency, inter_arrivals):
    mining = engine().ml.sequence_mining
    return mining.Wembrel(size, frequency, [mining.InterArrivalStatistics(*each) for each in inter_arrivals])


def test_a_subsequence_shows_what_it_was_built_from():
    ml, item_sets, gaps = engine().ml, [["a", "b"], [3], ["a"]], [(1, 5, 2.5, 0.5), (0, 9, 4, 3)]
    sequence = ml.sequence_mining.ItemSetSequence([ml.itemset_mining.ItemSet(items) for items in item_sets])
    subsequence = Kelvara(ml.sequence_mining.Kelvara(7, sequence, j_statistics(8, 2, gaps)))

    assert (subsequence.sequence_id, subsequence.sequence.item_sets) == (7, item_sets)
    statistics = subsequence.statistics
    assert statistics is subsequence.statistics
    assert (statistics.original_size, statistics.binary_match_normalized_frequency) == (8, 2)
    assert statistics.coverage == 0.25
    assert [(each.min, each.max, each.mean, each.std) for each in statistics.inter_arrival_statistics] == gaps
    assert repr(subsequence) == str(subsequence)
    assert "{a, b} -> {3} -> {a}" in str(subsequence) and str(statistics) in str(subsequence)
    with pytest.raises(AttributeError):
        subsequence.sequence_id = 8


def test_repr_follows_the_str_of_a_subclass():
    class Percentage(Wembrel):
        def __str__(self):
            return f"{self.coverage:.0%} {self.inter_arrival_statistics}"

    assert repr(Percentage(j_statistics(4, 1, []))) == "25% []"


@pytest.mark.parametrize("figures", [(0, 0, []), (2, 3, []), (2, 1, [(5, 1, 3, 0)])])
def test_impossible_figures_are_refused(figures):
    with pytest.raises(jpype.JException, match="cannot match|min <= mean"):
        j_statistics(*figures)
