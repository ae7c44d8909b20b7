package com.zandor.research.time_series.transforms.interpolators;

import static com.zandor.research.time_series.core.functions.Interpolator.NOTHING;

import com.zandor.research.time_series.core.functions.Interpolator;
import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Interpolators that stay in the engine. */
public final class Interpolators {
    /** The one neighbour that it asks to see, or {@code fallback} where there is none. */
    private record Neighbour(int getHistorySize, int getFutureSize, Object fallback) implements Interpolator {
        @Override
        public Object interpolate(
                ObservationCollection history, ObservationCollection future, long timestamp) {
            ObservationCollection seen = history.isEmpty() ? future : history;
            return seen.isEmpty() ? fallback : seen.valueAt(0);
        }
    }

    private Interpolators() {}

    public static Interpolator fill(Object value) {
        return new Neighbour(0, 0, value);
    }

    public static Interpolator prev() {
        return new Neighbour(1, 0, NOTHING);
    }

    public static Interpolator next() {
        return new Neighbour(0, 1, NOTHING);
    }
}
