package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.concurrent.atomic.AtomicInteger;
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

    /**
     * The step that replaces each value by what {@code function} gives for it, asked for runs of values at a
     * time. What a run costs depends mostly on the function, so the length that it settles at carries over
     * to the next evaluation.
     */
    static UnaryOperator<Source> byRuns(UnaryMapFunction function) {
        AtomicInteger wanted = new AtomicInteger(FIRST_RUN);
        return input -> new Mapped(input, part -> {
            Object[] results = new Object[part.size()];
            for (int from = 0; from < results.length;) {
                int want = wanted.get(), left = results.length - from;
                // A short rest joins the run before it, rather than cost a call of its own.
                int length = left <= want + want / 2 ? left : want;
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
                wanted.set(nextLength(want, length, took));
                from += length;
            }
            return part.withValues(i -> results[i]);
        });
    }

    /**
     * The length of the run after one of {@code length} values, {@code wanted} having been asked for, that
     * took {@code nanos}. A run that was cut short by the end of the values shows too little to grow on.
     */
    static int nextLength(int wanted, int length, long nanos) {
        if (nanos > 2 * CALL_NANOS) return (int) Math.max(1, length * CALL_NANOS / nanos);
        if (nanos < CALL_NANOS / 2 && length >= wanted) return Math.min(2 * wanted, LONGEST_RUN);
        return wanted;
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
