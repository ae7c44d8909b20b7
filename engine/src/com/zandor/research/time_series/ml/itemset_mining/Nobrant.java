package com.zandor.research.time_series.ml.itemset_mining;

import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Values;
import java.util.HashSet;
import java.util.Set;
import java.util.function.Predicate;

/** The item-set matcher: a set matches a series that has each of its items as a value, in any order. */
public final class Nobrant {
    /** All the observations whose value is one of the items, or null if the set does not match. */
    public ObservationCollection matches(ItemSet itemSet, ObservationCollection series) {
        if (!matchesIn(series).test(itemSet)) return null;
        Set<Object> items = itemSet.keys();
        TSBuilder matching = new TSBuilder();
        for (Observation observation : series) {
            if (items.contains(Values.key(observation.getValue()))) matching.add(observation);
        }
        return matching.result();
    }

    /** Reads the series once, however many item sets are then tested. */
    Predicate<ItemSet> matchesIn(ObservationCollection series) {
        Set<Object> present = new HashSet<>();
        for (Observation observation : series) present.add(Values.key(observation.getValue()));
        return itemSet -> present.containsAll(itemSet.keys());
    }
}
