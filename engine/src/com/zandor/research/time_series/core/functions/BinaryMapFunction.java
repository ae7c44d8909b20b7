package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.utils.Runs;

/** A function of two values. */
public interface BinaryMapFunction {
    Object evaluate(Object first, Object second);

    /**
     * What {@link #evaluate} gives for each pair of {@code firsts} and {@code seconds}, asked in order. Each
     * is an {@code Object[]}, a {@code double[]} when all are doubles, or a {@code long[]} when all are
     * positions; the answer is an {@code Object[]} or a {@code double[]}. A function in Python answers a run
     * in one call (see {@link Runs}).
     */
    default Object evaluateAll(Object firsts, Object seconds) {
        Object[] lefts = Runs.boxed(firsts), rights = Runs.boxed(seconds);
        Object[] results = new Object[lefts.length];
        for (int i = 0; i < lefts.length; i++) results[i] = evaluate(lefts[i], rights[i]);
        return results;
    }
}
