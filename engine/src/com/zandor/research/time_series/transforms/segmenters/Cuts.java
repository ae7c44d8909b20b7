package com.zandor.research.time_series.transforms.segmenters;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Segment;
import com.zandor.research.time_series.core.utils.TSBuilder;

/** Collects segments of one series, each keyed at its first tick. */
final class Cuts {
    private final ObservationCollection all;
    private final TSBuilder segments;

    Cuts(ObservationCollection all) {
        this(all, 0);
    }

    Cuts(ObservationCollection all, int expected) {
        this.all = all;
        this.segments = new TSBuilder(expected);
    }

    /** Adds the positions from {@code from} up to, but without, {@code to}, unless there are none. */
    void add(int from, int to) {
        if (from < to) segments.add(all.tickAt(from), Segment.of(all.slice(from, to)));
    }

    ObservationCollection result() {
        return segments.result();
    }
}
