package com.zandor.research.time_series.core.utils;

import java.time.Duration;
import java.time.ZonedDateTime;

/**
 * A time reference system: ticks last one {@code granularity} each, and tick 0 begins at {@code startTime}.
 */
public record TRS(Duration granularity, ZonedDateTime startTime) {
    public TRS {
        Checks.require(
                granularity.compareTo(Duration.ZERO) > 0, "the granularity must be at least one millisecond");
    }

    public static TRS of(Duration granularity, ZonedDateTime startTime) {
        return new TRS(granularity, startTime);
    }

    /** When the tick begins. */
    public ZonedDateTime timeOf(long tick) {
        return startTime.plus(granularity.multipliedBy(tick));
    }

    /** The tick during which {@code time} falls. */
    public long tickOf(ZonedDateTime time) {
        return Ticks.floorDiv(Ticks.nanos(Duration.between(startTime, time)), Ticks.nanos(granularity))
                .longValueExact();
    }
}
