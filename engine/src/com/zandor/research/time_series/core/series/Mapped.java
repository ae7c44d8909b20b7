package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Arrays;
import java.util.function.UnaryOperator;

/** Computes each value from the observation in its place. */
final class Mapped extends SameTicks {
    interface Rule {
        Object valueAt(ObservationCollection observations, int position);
    }

    /**
     * How many values a function gets in one call: enough that the cost of a call hardly counts, few enough
     * to keep the arrays small.
     */
    static final int RUN = 1024;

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
            for (int from = 0; from < results.length; from += RUN) {
                Object[] run = new Object[Math.min(RUN, results.length - from)];
                for (int i = 0; i < run.length; i++) run[i] = part.valueAt(from + i);
                Object mapped = function.evaluateAll(numbers(run));
                if (mapped instanceof double[] numbers) mapped = Arrays.stream(numbers).boxed().toArray();
                Checks.require(mapped instanceof Object[] answers && answers.length == run.length,
                        "the function of map must give one value for each value");
                System.arraycopy(mapped, 0, results, from, run.length);
            }
            return part.withValues(i -> results[i]);
        });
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
