package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Runs;

/** Computes each value from the old one and its position in the whole series, asked for runs of values. */
final class Indexed extends SameTicks {
    private static final String ONE_EACH =
            "the function of map_with_index must give one value for each value";

    private final BinaryMapFunction function;
    private final Runs runs;

    /** {@code function} is guarded already; {@code runs} is its own, kept from one evaluation to the next. */
    Indexed(Source input, BinaryMapFunction function, Runs runs) {
        super(input);
        this.function = function;
        this.runs = runs;
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(query);
        long offset = part.isEmpty() || query.start() == Long.MIN_VALUE ? 0 : countBefore(part.tickAt(0));
        Object[] results = runs.all(part.size(), (from, length) -> {
            Object[] run = new Object[length];
            long[] positions = new long[length];
            for (int i = 0; i < length; i++) {
                run[i] = part.valueAt(from + i);
                positions[i] = offset + from + i;
            }
            return function.evaluateAll(Runs.numbers(run), positions);
        }, ONE_EACH);
        return part.withValues(i -> results[i]);
    }
}
