package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/** Sums of products at every shift of one array along another. An empty array gives an empty result. */
public final class Convolution {
    /**
     * Direct sums are exact for whole numbers, whereas Fourier's leave every entry with a rounding error
     * relative to the largest. So they serve as long as the shorter array is within this length.
     */
    private static final int DIRECT_LIMIT = 2048;

    private Convolution() {}

    public static double[] convolve(double[] x, double[] y) {
        if (x.length == 0 || y.length == 0) return new double[0];
        if (Math.min(x.length, y.length) <= DIRECT_LIMIT) {
            double[] sums = new double[x.length + y.length - 1];
            for (int i = 0; i < x.length; i++) addMultiple(sums, i, x[i], y);
            return sums;
        }
        // A NaN or an infinity would reach every entry of a transform, so those are added afterwards.
        double[] sums = Fourier.convolve(finitePart(x), finitePart(y));
        addNonFinite(sums, x, y);
        addNonFinite(sums, y, x);
        return sums;
    }

    public static double[] correlate(double[] x, double[] y) {
        double[] reversed = new double[y.length];
        Arrays.setAll(reversed, i -> y[y.length - 1 - i]);
        return convolve(x, reversed);
    }

    /** At the lags 0 to n - 1; all NaN for constant values. */
    public static double[] autoCorrelation(double[] x) {
        double[] deviations = Vectors.shape(x);
        double[] sums = correlate(deviations, deviations);
        int lagZero = x.length - 1;
        double[] correlations = new double[x.length];
        Arrays.setAll(correlations, lag -> sums[lagZero + lag] / sums[lagZero]);
        return correlations;
    }

    /** One minus the largest cross-correlation over the product of the norms; NaN if a norm is 0. */
    public static double shapeBasedDistance(double[] x, double[] y) {
        double[] a = Vectors.rescaled(x);
        double[] b = Vectors.rescaled(y);
        double norms = Math.sqrt(Vectors.sumOfSquares(a) * Vectors.sumOfSquares(b));
        return Math.max(0, 1 - OrderStatistics.max(correlate(a, b)) / norms);
    }

    private static void addMultiple(double[] sums, int start, double factor, double[] y) {
        for (int j = 0; j < y.length; j++) sums[start + j] += factor * y[j];
    }

    private static double[] finitePart(double[] x) {
        return Arrays.stream(x).map(value -> Double.isFinite(value) ? value : 0).toArray();
    }

    private static void addNonFinite(double[] sums, double[] x, double[] y) {
        int filledTo = 0;
        for (int i = 0; i < x.length; i++) {
            if (Double.isInfinite(x[i])) addMultiple(sums, i, x[i], y);
            if (Double.isNaN(x[i])) {
                Arrays.fill(sums, Math.max(i, filledTo), i + y.length, Double.NaN);
                filledTo = i + y.length;
            }
        }
    }
}
