package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.TRS;
import com.zandor.research.time_series.core.utils.Ticks;
import java.math.BigInteger;
import java.time.Duration;
import java.util.Optional;

/** Restates ticks in another time reference system: each becomes the new tick during which it begins. */
final class Retimed extends Ranged {
    private static final BigInteger ONE = BigInteger.ONE;

    private final Source input;
    // All in nanoseconds; the offset is that of the old start time from the new.
    private final BigInteger oldLength;
    private final BigInteger newLength;
    private final BigInteger offset;

    Retimed(Source input, TRS from, TRS to) {
        this.input = input;
        this.oldLength = Ticks.nanos(from.granularity());
        this.newLength = Ticks.nanos(to.granularity());
        this.offset = Ticks.nanos(Duration.between(to.startTime(), from.startTime()));
    }

    @Override
    ObservationCollection fetch(long start, long end, boolean inclusive) {
        long from = start == Long.MIN_VALUE ? start
                                            : Ticks.saturate(lastBefore(BigInteger.valueOf(start)).add(ONE));
        long to = end == Long.MAX_VALUE ? end : Ticks.saturate(lastBefore(BigInteger.valueOf(end).add(ONE)));
        if (from > to) return ObservationCollection.EMPTY;
        return input.read(Query.between(from, to)).withTicks(this::restated).between(start, end);
    }

    @Override
    Optional<Extent> findExtent() {
        return input.extent().map(extent -> new Extent(restated(extent.first()), restated(extent.last())));
    }

    /** The last old tick that begins before a new one does. */
    private BigInteger lastBefore(BigInteger newTick) {
        return Ticks.floorDiv(newTick.multiply(newLength).subtract(offset).subtract(ONE), oldLength);
    }

    private long restated(long tick) {
        BigInteger restated =
                Ticks.floorDiv(BigInteger.valueOf(tick).multiply(oldLength).add(offset), newLength);
        if (restated.bitLength() < Long.SIZE) return restated.longValue();
        throw new IllegalArgumentException("tick " + tick + " lies beyond 64 bits at the new granularity");
    }
}
