package com.zandor.research.time_series.core.utils;

import java.math.BigInteger;
import java.time.Duration;
import java.util.Arrays;

/** Arithmetic on ticks that stops at the ends of the axis instead of wrapping around. */
public final class Ticks {
    private static final BigInteger NANOS_PER_SECOND = BigInteger.valueOf(1_000_000_000);
    /** Ticks, a reference and a share of the garbage: no observation is computed in less. */
    private static final int BYTES_PER_OBSERVATION = 40;
    private static final long MOST_OBSERVATIONS =
            Math.min(Runtime.getRuntime().maxMemory() / BYTES_PER_OBSERVATION, 1 << 30);

    private Ticks() {}

    public static long plus(long tick, long amount) {
        long sum = tick + amount;
        if (amount < 0) return sum > tick ? Long.MIN_VALUE : sum;
        return sum < tick ? Long.MAX_VALUE : sum;
    }

    /** {@code tick + count * step}. */
    public static long advance(long tick, long count, long step) {
        return saturate(
                BigInteger.valueOf(count).multiply(BigInteger.valueOf(step)).add(BigInteger.valueOf(tick)));
    }

    public static long saturate(BigInteger tick) {
        if (tick.bitLength() < Long.SIZE) return tick.longValue();
        return tick.signum() < 0 ? Long.MIN_VALUE : Long.MAX_VALUE;
    }

    /**
     * {@code first}, {@code first + step} and so on up to {@code last}. Refuses at once what the heap could
     * never hold, as the heap refuses an array too large for it.
     */
    public static long[] every(long step, long first, long last) {
        long steps = Long.divideUnsigned(last - first, step);
        if (Long.compareUnsigned(steps, MOST_OBSERVATIONS) >= 0) {
            throw new OutOfMemoryError("steps of " + step + " from tick " + first + " to tick " + last
                    + " are too many to hold in memory");
        }
        long[] ticks = new long[(int) steps + 1];
        Arrays.setAll(ticks, i -> first + i * step);
        return ticks;
    }

    /** A long holds only 292 years of nanoseconds. */
    public static BigInteger nanos(Duration duration) {
        return BigInteger.valueOf(duration.getSeconds())
                .multiply(NANOS_PER_SECOND)
                .add(BigInteger.valueOf(duration.getNano()));
    }

    /** For a positive divisor. */
    public static BigInteger floorDiv(BigInteger dividend, BigInteger divisor) {
        return (dividend.signum() < 0 ? dividend.subtract(divisor).add(BigInteger.ONE) : dividend)
                .divide(divisor);
    }
}
