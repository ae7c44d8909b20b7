package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Optional;

/** The first and the last tick of a series that is not empty. */
record Extent(long first, long last) {
    static Optional<Extent> of(ObservationCollection observations) {
        if (observations.isEmpty()) return Optional.empty();
        return Optional.of(new Extent(observations.tickAt(0), observations.tickAt(observations.size() - 1)));
    }

    static Optional<Extent> union(Optional<Extent> left, Optional<Extent> right) {
        if (left.isEmpty()) return right;
        if (right.isEmpty()) return left;
        return Optional.of(new Extent(
                Math.min(left.get().first, right.get().first), Math.max(left.get().last, right.get().last)));
    }

    long clamp(long tick) {
        return Math.max(first, Math.min(tick, last));
    }
}
