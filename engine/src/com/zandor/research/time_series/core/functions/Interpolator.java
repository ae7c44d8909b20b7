package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Makes up the value at a tick from the observations around it. */
public interface Interpolator {
    /**
     * What an interpolator answers where it has nothing to go by. A gap that it was asked to fill then stays
     * as it was; a tick that had no observation gets null.
     */
    Object NOTHING = new Object() {
        @Override
        public String toString() {
            return "nothing";
        }
    };

    Object interpolate(ObservationCollection history, ObservationCollection future, long timestamp);

    /** How many observations before the tick it wants to see, at most. */
    int getHistorySize();

    /** How many observations after the tick it wants to see, at most. */
    int getFutureSize();
}
