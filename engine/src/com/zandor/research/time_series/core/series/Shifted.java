package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Moves the values some records on, or back if the amount is negative. */
final class Shifted extends SameTicks {
    private final long amount;
    private final Object padding;

    Shifted(Source input, long amount, Object padding) {
        super(input);
        // No series is longer, and sums of positions stay far from overflow.
        this.amount = Math.max(-Integer.MAX_VALUE, Math.min(amount, Integer.MAX_VALUE));
        this.padding = padding;
    }

    @Override
    ObservationCollection read(Query query) {
        // One more than the amount, since a margin counts a tick that is on the bound.
        ObservationCollection part =
                input.read(query.widen(amount > 0 ? amount + 1 : 0, amount < 0 ? 1 - amount : 0));
        return query.cut(part.withValues(i -> {
            long origin = i - amount;
            return origin >= 0 && origin < part.size() ? part.valueAt((int) origin) : padding;
        }));
    }
}
