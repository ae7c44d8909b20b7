package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/** Extremes and quantiles. All are NaN for no values, or if any value is NaN. */
public final class OrderStatistics {
    private OrderStatistics() {}

    public static double min(double[] x) {
        return Arrays.stream(x).min().orElse(Double.NaN);
    }

    public static double max(double[] x) {
        return Arrays.stream(x).max().orElse(Double.NaN);
    }

    public static double median(double[] x) {
        if (isUndefined(x)) return Double.NaN;
        double[] sorted = sorted(x);
        int middle = x.length / 2;
        return x.length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    /** Interpolates linearly, and from the nearer neighbour, as NumPy does. */
    public static double percentile(double[] x, double percent) {
        if (isUndefined(x)) return Double.NaN;
        double[] sorted = sorted(x);
        double position = percent / 100 * (x.length - 1);
        int index = (int) position;
        double share = position - index;
        double below = sorted[index];
        double above = sorted[Math.min(index + 1, x.length - 1)];
        return share < 0.5 ? below + (above - below) * share : above - (above - below) * (1 - share);
    }

    private static boolean isUndefined(double[] x) {
        return Double.isNaN(max(x));
    }

    private static double[] sorted(double[] x) {
        double[] sorted = x.clone();
        Arrays.sort(sorted);
        return sorted;
    }
}
