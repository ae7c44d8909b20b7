package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.function.UnaryOperator;

/** Computes each value from the observation in its place. */
final class Mapped extends SameTicks {
    interface Rule {
        Object valueAt(ObservationCollection observations, int position);
    }

    /**
     * A function gets runs of values, each as long as takes about this long: long enough that handing
     * Python's lock on after a call hardly counts, which with other threads waiting costs a thread switch,
     * and no longer than Python's own turns between threads, so that a call in flight soon ends.
     */
    static final long CALL_NANOS = 5_000_000;

    static final int FIRST_RUN = 1024, LONGEST_RUN = 1 << 16;

    private static final String ONE_EACH = "the function of map must give one value for each value";

    private final UnaryOperator<ObservationCollection> values;

    Mapped(Source input, Rule rule) {
        this(input, part -> part.withValues(i -> rule.valueAt(part, i)));
    }

    private Mapped(Source input, UnaryOperator<ObservationCollection> values) {
        super(input);
        this.values = values;
    }

    /** Each value replaced by what {@code function} gives for it, asked for runs of values at a time. */
    static Mapped byRuns(Source input, UnaryMapFunction function) {
        return new Mapped(input, part -> {
            Object[] results = new Object[part.size()];
            int wanted = FIRST_RUN;
            for (int from = 0; from < results.length;) {
                int length = Math.min(wanted, results.length - from);
                Object[] run = new Object[length];
                for (int i = 0; i < length; i++) run[i] = part.valueAt(from + i);
                long start = System.nanoTime();
                Object mapped = function.evaluateAll(numbers(run));
                long took = System.nanoTime() - start;
                if (mapped instanceof double[] numbers) {
                    Checks.require(numbers.length == length, ONE_EACH);
                    for (int i = 0; i < length; i++) results[from + i] = numbers[i];
                } else {
                    Checks.require(mapped instanceof Object[] answers && answers.length == length, ONE_EACH);
                    System.arraycopy(mapped, 0, results, from, length);
                }
                wanted = nextLength(length, took);
                from += length;
            }
            return part.withValues(i -> results[i]);
        });
    }

    /** The length of the run after one of {@code length} values that took {@code nanos}. */
    static int nextLength(int length, long nanos) {
        if (nanos < CALL_NANOS / 2) return Math.min(2 * length, LONGEST_RUN);
        return nanos <= 2 * CALL_NANOS ? length : (int) Math.max(1, length * CALL_NANOS / nanos);
    }

    /** The values as doubles if all are, else as they are. */
    private static Object numbers(Object[] values) {
        double[] numbers = new double[values.length];
        for (int i = 0; i < values.length; i++) {
            if (!(values[i] instanceof Double number)) return values;
            numbers[i] = number;
        }
        return numbers;
    }

    @Override
    ObservationCollection read(Query query) {
        return values.apply(input.read(query));
    }
}
