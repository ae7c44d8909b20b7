package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/** Sums and whole-array arithmetic. No method changes its argument. */
public final class Vectors {
    private static final int SUM_BLOCK = 128;

    private Vectors() {}

    /** The plain sum of the terms from {@code from} up to, but without, {@code to}. */
    public interface BlockSum {
        double of(int from, int to);
    }

    /** Adds by halves, which lets the rounding error grow with log n, not with n. */
    public static double sum(int from, int to, BlockSum block) {
        if (to - from <= SUM_BLOCK) return block.of(from, to);
        int middle = (from + to) >>> 1;
        return sum(from, middle, block) + sum(middle, to, block);
    }

    public static double sum(double[] x) {
        return sum(0, x.length, (from, to) -> {
            double total = 0;
            for (int i = from; i < to; i++) total += x[i];
            return total;
        });
    }

    public static double mean(double[] x) {
        return sum(x) / x.length;
    }

    public static double[] times(double[] x, double[] y) {
        double[] products = new double[x.length];
        for (int i = 0; i < x.length; i++) products[i] = x[i] * y[i];
        return products;
    }

    public static double dot(double[] x, double[] y) {
        return sum(times(x, y));
    }

    public static double sumOfSquares(double[] x) {
        return dot(x, x);
    }

    /** The differences between neighbours. */
    public static double[] changes(double[] x) {
        double[] changes = new double[Math.max(x.length - 1, 0)];
        for (int i = 0; i < changes.length; i++) changes[i] = x[i + 1] - x[i];
        return changes;
    }

    /** The values less their mean; exactly zero where they are all the same. */
    public static double[] deviations(double[] x) {
        double[] deviations = x.clone();
        // The second pass removes the rounding error of the first mean, which is large for values near 1e9.
        for (int pass = 0; pass < 2; pass++) {
            double mean = mean(deviations);
            for (int i = 0; i < x.length; i++) deviations[i] -= mean;
        }
        return deviations;
    }

    /**
     * The values times the power of two that brings the largest near 1. That loses no digit, and keeps a
     * statistic that has no unit from overflowing or underflowing on its way.
     */
    public static double[] rescaled(double[] x) {
        double largest = 0;
        for (double value : x) largest = Math.max(largest, Math.abs(value));
        double factor = Math.scalb(1.0, -Math.getExponent(largest));
        return Arrays.stream(x).map(value -> value * factor).toArray();
    }

    /** The deviations from the mean, for a statistic that depends on neither origin nor unit. */
    public static double[] shape(double[] x) {
        return deviations(rescaled(x));
    }
}
