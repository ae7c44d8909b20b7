package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.utils.Runs;

/** A function of several values, which it gets as one. */
public interface NaryMapFunction {
    Object evaluate(Object values);

    /**
     * What {@link #evaluate} gives for each of {@code values}, asked in order, as {@link
     * UnaryMapFunction}'s.
     */
    default Object evaluateAll(Object values) {
        Object[] given = Runs.boxed(values);
        Object[] results = new Object[given.length];
        for (int i = 0; i < given.length; i++) results[i] = evaluate(given[i]);
        return results;
    }
}
