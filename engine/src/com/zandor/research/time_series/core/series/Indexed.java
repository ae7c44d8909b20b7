package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;

/** Computes each value from the old one and its position in the whole series. */
final class Indexed extends SameTicks {
    private final BinaryMapFunction function;

    Indexed(Source input, BinaryMapFunction function) {
        super(input);
        this.function = PythonGate.guard(function);
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(query);
        long offset = part.isEmpty() || query.start() == Long.MIN_VALUE ? 0 : countBefore(part.tickAt(0));
        return part.withValues(i -> function.evaluate(part.valueAt(i), offset + i));
    }
}
