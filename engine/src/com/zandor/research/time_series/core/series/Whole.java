package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Optional;
import java.util.function.Supplier;

/** A series that is stored, or of which no part can be computed without the rest. */
final class Whole extends Source {
    private final Supplier<ObservationCollection> compute;
    private ObservationCollection all;

    Whole(Supplier<ObservationCollection> compute) {
        this.compute = compute;
    }

    @Override
    ObservationCollection read(Query query) {
        // Whoever gets everything does not ask again, and a long chain must not hold all of its steps.
        return query.isAll() && all == null ? compute.get() : query.cut(all());
    }

    @Override
    Optional<Extent> findExtent() {
        return Extent.of(all());
    }

    private ObservationCollection all() {
        if (all == null) all = compute.get();
        return all;
    }
}
