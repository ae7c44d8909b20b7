package com.zandor.research.time_series.core.utils;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;

/** A stretch of a series. Its bounds, both inside it, may lie beyond its first and last observation. */
public final class Segment extends ObservationCollection {
    private final long start;
    private final long end;
    private final Map<Object, Object> annotations;

    public Segment(ObservationCollection observations, long start, long end) {
        this(observations, start, end, Map.of());
    }

    private Segment(
            ObservationCollection observations, long start, long end, Map<Object, Object> annotations) {
        super(observations.stored());
        this.start = start;
        this.end = end;
        this.annotations = annotations;
    }

    /** Bounded by the first and the last of the observations, of which there is at least one. */
    public static Segment of(ObservationCollection observations) {
        return new Segment(
                observations, observations.tickAt(0), observations.tickAt(observations.size() - 1));
    }

    public long start() {
        return start;
    }

    public long end() {
        return end;
    }

    public Map<Object, Object> annotations() {
        return annotations;
    }

    Segment annotated(Object key, Object value) {
        Map<Object, Object> more = new LinkedHashMap<>(annotations);
        more.put(key, value);
        return new Segment(this, start, end, Collections.unmodifiableMap(more));
    }

    /** This segment with other observations; its bounds grow where they must. */
    Segment holding(ObservationCollection observations) {
        Segment needed = observations.isEmpty() ? this : of(observations);
        return new Segment(observations.withTRS(getTRS()), Math.min(start, needed.start),
                Math.max(end, needed.end), annotations);
    }

    @Override
    public String toString() {
        return "bounds: (" + stamp(start) + "," + stamp(end) + ") observations: " + super.toString();
    }
}
