package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.utils.Runs;

/** A test of one value. */
public interface FilterFunction {
    /**
     * Any value serves as the answer, since Python's may be NumPy's bool: read it with {@code
     * Values.isTrue}.
     */
    Object evaluate(Object value);

    /**
     * The answers of {@link #evaluate} for each of {@code values}, asked in order. The values are an {@code
     * Object[]}, or a {@code double[]} when all are doubles; the answer is a {@code boolean[]}, or an {@code
     * Object[]} of answers as {@link #evaluate} gives them. A function in Python answers a run in one call
     * (see {@link Runs}).
     */
    default Object evaluateAll(Object values) {
        Object[] given = Runs.boxed(values);
        Object[] answers = new Object[given.length];
        for (int i = 0; i < given.length; i++) answers[i] = evaluate(given[i]);
        return answers;
    }
}
