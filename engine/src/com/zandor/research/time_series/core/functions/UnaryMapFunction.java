package com.zandor.research.time_series.core.functions;

/** A function of one value. */
public interface UnaryMapFunction {
    Object evaluate(Object value);

    /**
     * What {@link #evaluate} gives for each of {@code values}, asked in order: an {@code Object[]}, or a
     * {@code double[]} when all are doubles. A function in Python answers a run in one call, since each call
     * from Java hands Python's lock on, which costs far more than a short function's work once other threads
     * wait for that lock.
     */
    default Object evaluateAll(Object[] values) {
        Object[] results = new Object[values.length];
        for (int i = 0; i < values.length; i++) results[i] = evaluate(values[i]);
        return results;
    }
}
