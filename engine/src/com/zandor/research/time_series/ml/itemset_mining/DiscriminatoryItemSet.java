package com.zandor.research.time_series.ml.itemset_mining;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;

/** An item set, and how many times more often it was found in the series of interest than in others. */
public record DiscriminatoryItemSet(ItemSet itemSet, double lift) {
    public DiscriminatoryItemSet {
        Checks.given(itemSet, "item set");
        if (!(lift >= 0)) throw new IllegalArgumentException("a lift must be 0 or more, not " + lift);
    }

    void write(ModelWriter out) {
        itemSet.write(out);
        out.real("lift", lift);
    }

    static DiscriminatoryItemSet read(ModelReader in) {
        return new DiscriminatoryItemSet(ItemSet.read(in), in.real("lift"));
    }
}
