package com.zandor.research.time_series.ml.itemset_mining;

import com.zandor.research.time_series.core.utils.Checks;

/** An item set, and the share of the series in which it was found. */
public record FrequentItemSet(ItemSet itemSet, double support) {
    public FrequentItemSet {
        Checks.given(itemSet, "item set");
        requireSupport(support);
    }

    static void requireSupport(double support) {
        if (!(support >= 0 && support <= 1)) {
            throw new IllegalArgumentException("a support must be between 0 and 1, not " + support);
        }
    }
}
