package com.zandor.research.time_series.numerics;

/** The sample forms of spread, shape and correlation, NaN where there are too few values. */
public final class Moments {
    private Moments() {}

    public static double standardDeviation(double[] x) {
        if (x.length < 2) return Double.NaN;
        return Math.sqrt(Vectors.sumOfSquares(Vectors.deviations(x)) / (x.length - 1));
    }

    /** 0 for constant values, as in pandas. */
    public static double skewness(double[] x) {
        double n = x.length;
        if (n < 3) return Double.NaN;
        double[] deviations = Vectors.shape(x);
        double[] squares = Vectors.times(deviations, deviations);
        double m2 = Vectors.sum(squares);
        if (m2 == 0) return 0;
        return n * Math.sqrt(n - 1) / (n - 2) * Vectors.dot(squares, deviations) / Math.pow(m2, 1.5);
    }

    /** The excess over the normal distribution; 0 for constant values, as in pandas. */
    public static double kurtosis(double[] x) {
        double n = x.length;
        if (n < 4) return Double.NaN;
        double[] deviations = Vectors.shape(x);
        double[] squares = Vectors.times(deviations, deviations);
        double m2 = Vectors.sum(squares);
        if (m2 == 0) return 0;
        double ratio = Vectors.sumOfSquares(squares) / (m2 * m2);
        return (n - 1) / ((n - 2) * (n - 3)) * (n * (n + 1) * ratio - 3 * (n - 1));
    }

    /** Pearson's; NaN if either side is constant. */
    public static double correlation(double[] x, double[] y) {
        double[] dx = Vectors.shape(x);
        double[] dy = Vectors.shape(y);
        double r = Vectors.dot(dx, dy) / Math.sqrt(Vectors.sumOfSquares(dx) * Vectors.sumOfSquares(dy));
        return Math.max(-1, Math.min(1, r));
    }

    /** The mean of x[i] * x[i + lag] * x[i + 2 lag]. */
    public static double laggedThirdMoment(double[] x, int lag) {
        double[] products = new double[(int) Math.max(x.length - 2L * lag, 0)];
        for (int i = 0; i < products.length; i++) products[i] = x[i] * x[i + lag] * x[i + 2 * lag];
        return Vectors.mean(products);
    }
}
