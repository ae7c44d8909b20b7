package com.zandor.research.time_series.numerics;

/**
 * Tests that regress a series on the past. Each is NaN where statsmodels finds the series too short for
 * the lag. Both models have a constant, so centring the values changes nothing but the rounding.
 */
public final class LagRegressions {
    private LagRegressions() {}

    /** The augmented Dickey-Fuller statistic, with a constant and a linear trend. */
    public static double dickeyFuller(double[] x, int lag) {
        if (lag > x.length / 2 - 3) return Double.NaN;
        double[] levels = Vectors.shape(x);
        double[] changes = Vectors.changes(levels);
        LeastSquares.Rows rows = (index, row) -> {
            row[0] = 1;
            row[1] = index;
            System.arraycopy(changes, index, row, 2, lag);
            row[lag + 2] = levels[index + lag];
            row[lag + 3] = changes[index + lag];
        };
        return new LeastSquares(changes.length - lag, lag + 3, rows).tStatistic();
    }

    /** The p-value of the F test that the past of {@code cause} helps to forecast {@code effect}. */
    public static double granger(double[] effect, double[] cause, int lag) {
        if (effect.length <= 3L * lag + 1) return Double.NaN;
        double[] own = Vectors.shape(effect);
        double[] other = Vectors.shape(cause);
        LeastSquares.Rows rows = (index, row) -> {
            row[0] = 1;
            System.arraycopy(own, index, row, 1, lag);
            System.arraycopy(other, index, row, lag + 1, lag);
            row[2 * lag + 1] = own[index + lag];
        };
        LeastSquares fit = new LeastSquares(own.length - lag, 2 * lag + 1, rows);
        return FDistribution.tail(fit.fStatistic(lag), lag, fit.residualDegrees());
    }
}
