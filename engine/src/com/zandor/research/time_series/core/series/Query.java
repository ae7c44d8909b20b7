package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Ticks;

/**
 * What an operation asks of its input: the ticks from {@code start} to {@code end}, and two margins. The
 * answer reaches back until it holds {@code before} distinct ticks at or before {@code start}, and ahead
 * likewise. It holds all observations of a tick or none, and falls short only where the series ends.
 *
 * <p>Margins let an operation get a range and its neighbours in one request. With a request for each, the
 * cost of a chain would grow exponentially with its length.
 */
record Query(long start, long end, long before, long after) {
    static final Query ALL = between(Long.MIN_VALUE, Long.MAX_VALUE);

    private record Reach(long tick, long lacking) {}

    static Query between(long start, long end) {
        return new Query(start, end, 0, 0);
    }

    /** The {@code count} ticks nearest to {@code tick} on one side, itself included. */
    static Query nearest(Side side, long tick, long count) {
        return side.pick(new Query(tick, tick, count, 0), new Query(tick, tick, 0, count));
    }

    /** The first tick that a walk through the whole series in one direction meets. */
    static Query first(Side direction) {
        return nearest(direction, direction.pick(Long.MAX_VALUE, Long.MIN_VALUE), 1);
    }

    Query widen(long moreBefore, long moreAfter) {
        return new Query(start, end, Ticks.plus(before, moreBefore), Ticks.plus(after, moreAfter));
    }

    boolean hasMargins() {
        return before > 0 || after > 0;
    }

    boolean isAll() {
        return start == Long.MIN_VALUE && end == Long.MAX_VALUE;
    }

    long bound(Side side) {
        return side.pick(start, end);
    }

    long margin(Side side) {
        return side.pick(before, after);
    }

    /** The answer, out of a stretch of the series that holds it. */
    ObservationCollection cut(ObservationCollection stretch) {
        return stretch.between(reach(Side.BEFORE, stretch).tick(), reach(Side.AFTER, stretch).tick());
    }

    /** By how many ticks the stretch falls short of a margin. */
    long lacking(Side side, ObservationCollection stretch) {
        return reach(side, stretch).lacking();
    }

    private Reach reach(Side side, ObservationCollection stretch) {
        long tick = bound(side);
        long lacking = margin(side);
        ObservationCollection outer = stretch.between(Math.min(tick, side.limit), Math.max(tick, side.limit));
        for (int steps = 0; steps < outer.size() && lacking > 0; steps++) {
            long next = outer.tickAt(side.position(outer, steps));
            if (steps == 0 || next != tick) lacking--;
            tick = next;
        }
        return new Reach(tick, lacking);
    }
}
