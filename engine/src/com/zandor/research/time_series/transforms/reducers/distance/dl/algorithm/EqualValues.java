package com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm;

import com.zandor.research.time_series.core.utils.Values;

/** Matches equal values, and charges 1 for every edit. */
public final class EqualValues implements IMatcher {
    @Override
    public Object match(Object left, Object right) {
        return Values.equal(left, right);
    }

    @Override
    public double getInsertCost(Object inserted) {
        return 1;
    }

    @Override
    public double getDeleteCost(Object deleted) {
        return 1;
    }

    @Override
    public double getSubstituteCost(Object replaced) {
        return 1;
    }

    @Override
    public double getTransposeCost(Object moved) {
        return 1;
    }
}
