package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Runs;
import java.util.function.UnaryOperator;

/** Computes each value from the observation in its place. */
final class Mapped extends SameTicks {
    interface Rule {
        Object valueAt(ObservationCollection observations, int position);
    }

    private static final String ONE_EACH = "the function of map must give one value for each value";

    private final UnaryOperator<ObservationCollection> values;

    Mapped(Source input, Rule rule) {
        this(input, part -> part.withValues(i -> rule.valueAt(part, i)));
    }

    Mapped(Source input, UnaryOperator<ObservationCollection> values) {
        super(input);
        this.values = values;
    }

    /** The step that replaces each value by what {@code function} gives for it, asked for runs of values. */
    static UnaryOperator<Source> byRuns(UnaryMapFunction function) {
        Runs runs = new Runs();
        return input -> new Mapped(input, part -> {
            Object[] results = runs.all(part.size(), (from, length) -> {
                Object[] run = new Object[length];
                for (int i = 0; i < length; i++) run[i] = part.valueAt(from + i);
                return function.evaluateAll(Runs.numbers(run));
            }, ONE_EACH);
            return part.withValues(i -> results[i]);
        });
    }

    @Override
    ObservationCollection read(Query query) {
        return values.apply(input.read(query));
    }
}
