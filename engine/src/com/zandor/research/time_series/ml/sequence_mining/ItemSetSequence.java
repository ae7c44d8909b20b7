package com.zandor.research.time_series.ml.sequence_mining;

import com.zandor.research.time_series.ml.itemset_mining.ItemSet;
import java.util.List;
import java.util.stream.Collectors;

/** Item sets that follow one another in time. */
public final class ItemSetSequence {
    private final List<ItemSet> itemSets;

    public ItemSetSequence(ItemSet[] itemSets) {
        this.itemSets = List.of(itemSets);
    }

    public List<ItemSet> itemSets() {
        return itemSets;
    }

    @Override
    public String toString() {
        return itemSets.stream().map(ItemSet::toString).collect(Collectors.joining(" -> "));
    }
}
