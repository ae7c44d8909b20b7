package com.zandor.research.time_series.core.utils;

import java.util.function.Supplier;

/** A collection that is computed when it is first looked at. */
final class Deferred extends ObservationCollection {
    private final Supplier<ObservationCollection> compute;
    private volatile ObservationCollection computed;

    Deferred(Supplier<ObservationCollection> compute) {
        super(EMPTY);
        this.compute = compute;
    }

    // No lock, since `compute` calls Python: at worst two threads both compute.
    @Override
    ObservationCollection stored() {
        if (computed == null) computed = compute.get().stored();
        return computed;
    }
}
