package com.zandor.research.time_series.core.observation;

import com.zandor.research.time_series.core.utils.TRS;
import com.zandor.research.time_series.core.utils.Values;

/** A value at a time tick. */
public final class Observation {
    private final long timeTick;
    private final Object value;

    public Observation(long timeTick, Object value) {
        this.timeTick = timeTick;
        this.value = Values.widen(value);
    }

    public long getTimeTick() {
        return timeTick;
    }

    public Object getValue() {
        return value;
    }

    /** Shows the tick as a date-time, or as it is where {@code trs} is null. */
    public String toString(TRS trs) {
        Object stamp = trs == null ? timeTick : trs.timeOf(timeTick);
        return "TimeStamp: " + stamp + "     Value: " + Values.text(value);
    }

    @Override
    public String toString() {
        return toString(null);
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Observation that && timeTick == that.timeTick
                && Values.equal(value, that.value);
    }

    @Override
    public int hashCode() {
        return 31 * Long.hashCode(timeTick) + Values.key(value).hashCode();
    }
}
