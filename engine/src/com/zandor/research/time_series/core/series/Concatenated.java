package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.List;
import java.util.Optional;

/** Two series in tick order, the left one first among equal ticks. */
final class Concatenated extends Source {
    private final Source left;
    private final Source right;

    Concatenated(Source left, Source right) {
        this.left = left;
        this.right = right;
    }

    @Override
    ObservationCollection read(Query query) {
        return query.cut(ObservationCollection.merge(List.of(left.read(query), right.read(query))));
    }

    @Override
    Optional<Extent> findExtent() {
        return Extent.union(left.extent(), right.extent());
    }
}
