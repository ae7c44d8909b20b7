package com.zandor.research.time_series.core.functions;

import java.util.Arrays;

/** A function of one value. */
public interface UnaryMapFunction {
    Object evaluate(Object value);

    /**
     * What {@link #evaluate} gives for each of {@code values}, asked in order. Both the values and the answer
     * are an {@code Object[]}, or a {@code double[]} when all are doubles. A function in Python answers a run
     * in one call, since each call from Java hands Python's lock on, and each boxed number costs a call
     * too: together far more than a short function's work once other threads wait for that lock.
     */
    default Object evaluateAll(Object values) {
        Object[] given = values instanceof double[] numbers ? Arrays.stream(numbers).boxed().toArray()
                                                            : (Object[]) values;
        Object[] results = new Object[given.length];
        for (int i = 0; i < given.length; i++) results[i] = evaluate(given[i]);
        return results;
    }
}
