package com.zandor.research.time_series.core.utils;

import java.util.HashSet;
import java.util.Set;

/** What can be said of a series of any values. An empty series has null for its first and last tick. */
public record Stats(long count, Long firstTick, Long lastTick, long unique) {
    public static Stats of(ObservationCollection observations) {
        int count = observations.size();
        if (count == 0) return new Stats(0, null, null, 0);
        Set<Object> distinct = new HashSet<>();
        for (int i = 0; i < count; i++) distinct.add(Values.key(observations.valueAt(i)));
        return new Stats(count, observations.tickAt(0), observations.tickAt(count - 1), distinct.size());
    }
}
