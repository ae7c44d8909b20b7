"""Forecasting and item-set models for the tests."""

from velbrin.deps.kestrix.data_structures.ml.itemset_mining.Brennick import Brennick

from velbrin.deps.kestrix import forecasters
from velbrin.deps.kestrix.data_structures.context import get_or_create


def engine():
    return get_or_create().packages.time_series


def trained(values, ticks=None, min_training_data=3):
    """A model that has learnt the values one by one."""
    model = forecasters.auto(min_training_data)
    for tick, value in zip(range(len(values)) if ticks is None else ticks, values):
        model.update_model(int(tick), float(value))
    return model


def state(model):
    """All that the model knows, to the last bit."""
    return model.__getstate__()


def item_set_model(items_and_lifts, min_support=0.25, metadata="alarms"):
    mining = engine().ml.itemset_mining
    item_sets = [mining.DiscriminatoryItemSet(mining.ItemSet(items), lift) for items, lift in items_and_lifts]
    return Brennick(get_or_create(), mining.Brennick(item_sets, min_support, metadata))
