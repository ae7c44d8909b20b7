package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Optional;

/**
 * One operation at work in one evaluation. Every evaluation opens sources of its own, so a source serves a
 * single thread, and what it remembers is gone when the evaluation ends.
 */
abstract class Source {
    private Optional<Extent> extent;

    abstract ObservationCollection read(Query query);

    /** A range as users mean it: {@code inclusive} adds one observation, however often its tick repeats. */
    final ObservationCollection range(long start, long end, boolean inclusive) {
        int margin = inclusive ? 1 : 0;
        ObservationCollection part = read(new Query(start, end, margin, margin));
        return part.slice(
                Math.max(part.countBefore(start) - 1, 0), Math.min(part.countUpTo(end) + 1, part.size()));
    }

    final Optional<Extent> extent() {
        if (extent == null) extent = findExtent();
        return extent;
    }

    /** Evaluates both ends; an operation that knows its ticks without its values does better. */
    Optional<Extent> findExtent() {
        return Extent.of(read(Query.first(Side.AFTER)))
                .map(head
                        -> new Extent(head.first(),
                                Side.AFTER.furthest(read(Query.first(Side.BEFORE)), head.last())));
    }

    /** How many observations lie before the tick. */
    long countBefore(long tick) {
        return tick == Long.MIN_VALUE ? 0 : read(Query.between(Long.MIN_VALUE, tick - 1)).size();
    }
}
