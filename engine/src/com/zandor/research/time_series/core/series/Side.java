package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.List;

/** A direction on the time axis, so that looking back and looking ahead are one algorithm. */
enum Side {
    BEFORE(-1, Long.MIN_VALUE),
    AFTER(1, Long.MAX_VALUE);

    final int step;
    final long limit;

    Side(int step, long limit) {
        this.step = step;
        this.limit = limit;
    }

    <T> T pick(T before, T after) {
        return this == BEFORE ? before : after;
    }

    boolean isBeyond(long tick, long other) {
        return this == BEFORE ? tick < other : tick > other;
    }

    /** The position of the observation that a walk in this direction meets after {@code steps} others. */
    int position(ObservationCollection observations, int steps) {
        return this == BEFORE ? observations.size() - 1 - steps : steps;
    }

    /** The furthest of {@code tick} and the observations' ticks. */
    long furthest(ObservationCollection observations, long tick) {
        if (observations.isEmpty()) return tick;
        long edge = observations.tickAt(position(observations, observations.size() - 1));
        return isBeyond(edge, tick) ? edge : tick;
    }

    /** {@code near} with {@code far} added on this side. */
    ObservationCollection extend(ObservationCollection near, ObservationCollection far) {
        return ObservationCollection.merge(pick(List.of(far, near), List.of(near, far)));
    }
}
