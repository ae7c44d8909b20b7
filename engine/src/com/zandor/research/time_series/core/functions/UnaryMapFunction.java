package com.zandor.research.time_series.core.functions;

import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.utils.Runs;
import java.util.Arrays;

/** A function of one value. */
public interface UnaryMapFunction {
    Object evaluate(Object value);

    /**
     * What {@link #evaluate} gives for each of {@code values}, asked in order. Both the values and the answer
     * are an {@code Object[]}, or a {@code double[]} when all are doubles. A function in Python answers a run
     * in one call (see {@link Runs}).
     */
    default Object evaluateAll(Object values) {
        Object[] given = Runs.boxed(values);
        Object[] results = new Object[given.length];
        for (int i = 0; i < given.length; i++) results[i] = evaluate(given[i]);
        return results;
    }

    /**
     * What {@link #evaluate} gives for each of {@code observations}, asked in order, up to and with the first
     * answer that is no observation: the caller refuses that one, and must not have asked for more.
     */
    default Object[] evaluateObservations(Object[] observations) {
        Object[] results = new Object[observations.length];
        for (int i = 0; i < observations.length; i++) {
            results[i] = evaluate(observations[i]);
            if (!(results[i] instanceof Observation)) return Arrays.copyOf(results, i + 1);
        }
        return results;
    }
}
