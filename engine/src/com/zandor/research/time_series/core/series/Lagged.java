package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Ticks;
import java.util.Optional;

/** Moves each observation some ticks on. */
final class Lagged extends Source {
    private final Source input;
    private final long amount;

    Lagged(Source input, long amount) {
        this.input = input;
        this.amount = amount;
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(new Query(
                origin(Side.BEFORE, query), origin(Side.AFTER, query), query.before(), query.after()));
        return query.cut(part.withTicks(this::moved));
    }

    @Override
    Optional<Extent> findExtent() {
        return input.extent().map(extent -> new Extent(moved(extent.first()), moved(extent.last())));
    }

    // An open end stays open, so that a tick which would leave the axis is reported and not lost.
    private long origin(Side side, Query query) {
        return query.bound(side) == side.limit ? side.limit : Ticks.advance(query.bound(side), -1, amount);
    }

    private long moved(long tick) {
        try {
            return Math.addExact(tick, amount);
        } catch (ArithmeticException overflow) {
            throw new IllegalArgumentException(
                    "a lag of " + amount + " moves tick " + tick + " beyond 64 bits");
        }
    }
}
