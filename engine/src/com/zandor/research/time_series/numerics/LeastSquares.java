package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/**
 * Tests whether the last regressors of a linear model explain anything that the others do not.
 *
 * <p>Rows are rotated one by one into the triangle of a QR factorisation. That needs no memory for the
 * rows, and does not square the condition number as the normal equations would.
 */
final class LeastSquares {
    /** A column of which the earlier ones leave no more than this share depends on them. */
    private static final double NEGLIGIBLE = 1e-11;

    /** Writes the regressors of one row, and after them the target. */
    interface Rows {
        void fill(int index, double[] row);
    }

    private final int regressors;
    private final double[][] triangle;
    private final double[] norms;
    private int residualDegrees;

    LeastSquares(int rowCount, int regressors, Rows rows) {
        this.regressors = regressors;
        triangle = new double[regressors + 1][regressors + 1];
        norms = new double[regressors + 1];
        double[] row = new double[regressors + 1];
        for (int i = 0; i < rowCount; i++) {
            rows.fill(i, row);
            rotateIn(row, 0);
        }
        for (double[] triangleRow : triangle) Arrays.setAll(norms, j -> Math.hypot(norms[j], triangleRow[j]));
        residualDegrees = rowCount - regressors;
        dropDependentRegressors();
    }

    int residualDegrees() {
        return residualDegrees;
    }

    /** Infinite if the last {@code tested} regressors make the fit perfect, NaN if it was so without them. */
    double fStatistic(int tested) {
        double gain = 0;
        for (int j = regressors - tested; j < regressors; j++) {
            gain = Math.hypot(gain, triangle[j][regressors]);
        }
        double ratio = withoutNoise(gain) / withoutNoise(triangle[regressors][regressors]);
        return ratio * ratio * residualDegrees / tested;
    }

    /** That of the last regressor. */
    double tStatistic() {
        return Math.copySign(Math.sqrt(fStatistic(1)), triangle[regressors - 1][regressors]);
    }

    private double withoutNoise(double shareOfTarget) {
        return isNegligible(shareOfTarget, regressors) ? 0 : shareOfTarget;
    }

    private boolean isNegligible(double length, int column) {
        return length <= NEGLIGIBLE * norms[column];
    }

    // Givens rotations, which keep the diagonal from being negative.
    private void rotateIn(double[] row, int firstColumn) {
        for (int j = firstColumn; j <= regressors; j++) {
            if (row[j] == 0) continue;
            double[] pivot = triangle[j];
            double length = Math.hypot(pivot[j], row[j]);
            double cos = pivot[j] / length;
            double sin = row[j] / length;
            for (int k = j; k <= regressors; k++) {
                double above = pivot[k];
                pivot[k] = cos * above + sin * row[k];
                row[k] = cos * row[k] - sin * above;
            }
        }
    }

    // Such a regressor's row stands for a direction made of rounding errors, which must explain nothing.
    private void dropDependentRegressors() {
        for (int j = 0; j < regressors; j++) {
            if (!isNegligible(triangle[j][j], j)) continue;
            rotateIn(triangle[j], j + 1);
            Arrays.fill(triangle[j], 0);
            residualDegrees++;
        }
    }
}
