from datetime import datetime, timezone
from types import SimpleNamespace

import jpype
import numpy as np
import pandas as pd
import pytest
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.Nobrant import Nobrant

from sample_models import engine, item_set_model
from velbrin.deps import kestrix
from velbrin.deps.kestrix.data_structures.context import get_or_create
from velbrin.deps.kestrix.data_structures.ml.itemset_mining.FrequentItemSet import FrequentItemSet

EVENTS = ["a", "b", None, 1.0, "a", np.nan, 2**53]


@pytest.mark.parametrize(
    "items, ticks",
    [
        (["b", "a"], [0, 1, 4]),
        ([1, np.nan], [3, 5]),
        ([], []),
        (["a", "c"], None),
        (["1.0"], None),
        ([2**53 + 1], None),
    ],
)
def test_a_set_matches_where_all_its_items_occur(items, ticks):
    mining, model = engine().ml.itemset_mining, item_set_model([(items, 2.0)])
    matcher = Nobrant(get_or_create(), model.item_set_matcher)
    series = kestrix.time_series(EVENTS).materialize()
    frequent = FrequentItemSet(mining.FrequentItemSet(mining.ItemSet(items), 0.5))
    for item_set in (frequent, model.discriminatory_item_sets[0]):
        match = matcher.matches(item_set, series)
        assert (None if match is None else [each.time_tick for each in match]) == ticks


def test_only_a_frequent_item_set_is_read_through_its_frequent_peer():
    mining, model = engine().ml.itemset_mining, item_set_model([])
    matcher = Nobrant(get_or_create(), model.item_set_matcher)
    series = kestrix.time_series(EVENTS).materialize()

    class Frequent(FrequentItemSet):
        pass

    peers = {
        "_j_fis": mining.FrequentItemSet(mining.ItemSet(["a"]), 0.5),
        "_j_dis": mining.DiscriminatoryItemSet(mining.ItemSet(["z"]), 2.0),
    }
    frequent, other = Frequent(peers["_j_fis"]), SimpleNamespace(**peers)
    frequent._j_dis = peers["_j_dis"]
    assert [each.time_tick for each in matcher.matches(frequent, series)] == [0, 4]
    assert matcher.matches(other, series) is None


def test_the_score_is_the_share_of_all_sets_that_match_with_a_lift_above_the_threshold():
    rng = np.random.default_rng(0)
    item_sets = [(rng.choice(12, 3).tolist(), lift % 4) for lift in range(60)]
    model = item_set_model(item_sets)
    for size in (0, 8, 100):
        values = rng.choice(12, size).tolist()
        series = kestrix.time_series(values).materialize()
        for threshold in (-1, 0, 2, 3):
            matched = sum(set(items) <= set(values) and lift > threshold for items, lift in item_sets)
            assert model.score(series, threshold) == matched / 60
    assert model.score(series) == model.score(series, 0)
    assert item_set_model([]).score(series) == 0
    with pytest.raises(AttributeError, match="_j_observations"):
        model.score(kestrix.time_series(values))


def test_a_model_shows_what_it_was_built_from():
    model = item_set_model([(["x", 1, 1.0, 2.5, "x"], 3.0), ([True], np.inf)], 0.1, "pumps")
    assert (model.min_support, model.metadata) == (0.1, "pumps")
    assert abs(pd.Timestamp(str(model.creation_date)) - datetime.now(timezone.utc)) < pd.Timedelta(hours=1)
    assert model.discriminatory_item_sets is model.discriminatory_item_sets
    shown = [(each.items, each.lift) for each in model.discriminatory_item_sets]
    assert repr(shown) == "[(['x', 1, 2.5], 3.0), ([True], inf)]"
    assert "{x, 1, 2.5}" in str(model) and "object at" in repr(model)


@pytest.mark.parametrize(
    "item_sets, min_support, complaint",
    [([([None], 1)], 0.5, "an item is"), ([(["a"], np.nan)], 0.5, "lift"), ([], 1.5, "support")],
)
def test_impossible_figures_are_refused(item_sets, min_support, complaint):
    with pytest.raises(jpype.JException, match=complaint):
        item_set_model(item_sets, min_support)
