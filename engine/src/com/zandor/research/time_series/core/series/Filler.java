package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.Interpolator;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.transforms.interpolators.Interpolators;

/** An interpolator with the sizes that it wants, which are asked for once: Python's cost a crossing each. */
record Filler(Interpolator interpolator, int history, int future) {
    static final Filler NULLS = of(Interpolators.fill(null));

    static Filler of(Interpolator interpolator) {
        interpolator = PythonGate.guard(Checks.given(interpolator, "interpolator"));
        return new Filler(interpolator, interpolator.getHistorySize(), interpolator.getFutureSize());
    }

    /** Asks also for the neighbours that the interpolator wants to see. */
    Query widen(Query query) {
        return query.widen(history, future);
    }

    /**
     * The value for a tick that belongs just before {@code position} among the known observations, or
     * {@code otherwise} where the interpolator has nothing to go by.
     */
    Object valueFor(long tick, ObservationCollection known, int position, Object otherwise) {
        Object value = interpolator.interpolate(known.slice(position - Math.min(history, position), position),
                known.slice(position, position + Math.min(future, known.size() - position)), tick);
        return value == Interpolator.NOTHING ? otherwise : value;
    }
}
