package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Makes up the value at a tick from the observations around it. */
public interface Interpolator {
    Object interpolate(ObservationCollection history, ObservationCollection future, long timestamp);

    /** How many observations before the tick it wants to see, at most. */
    int getHistorySize();

    /** How many observations after the tick it wants to see, at most. */
    int getFutureSize();
}
