package com.zandor.research.time_series.numerics;

import java.util.Arrays;

/** The sample statistics of double-centred distances, without ever holding the matrix of distances. */
public final class DistanceCovariance {
    private DistanceCovariance() {}

    private record Distances(double[] points, double[] rowMeans, double grandMean) {
        static Distances between(double[] points) {
            double[] rowMeans = new double[points.length];
            for (int i = 0; i < points.length; i++) {
                for (double point : points) rowMeans[i] += Math.abs(points[i] - point);
                rowMeans[i] /= points.length;
            }
            return new Distances(points, rowMeans, Vectors.mean(rowMeans));
        }

        double centred(int i, int j) {
            return Math.abs(points[i] - points[j]) - rowMeans[i] - rowMeans[j] + grandMean;
        }
    }

    public static double variance(double[] x) {
        Distances a = Distances.between(x);
        return covariance(a, a);
    }

    public static double covariance(double[] x, double[] y) {
        return covariance(Distances.between(x), Distances.between(y));
    }

    /** 0 if either side is constant. */
    public static double correlation(double[] x, double[] y) {
        Distances a = Distances.between(Vectors.rescaled(x));
        Distances b = Distances.between(Vectors.rescaled(y));
        double variances = covariance(a, a) * covariance(b, b);
        return variances == 0 ? 0 : Math.min(1, covariance(a, b) / Math.sqrt(variances));
    }

    private static double covariance(Distances a, Distances b) {
        int n = a.points.length;
        double[] rowSums = new double[n];
        Arrays.setAll(rowSums, i -> {
            double sum = 0;
            for (int j = 0; j < n; j++) sum += a.centred(i, j) * b.centred(i, j);
            return sum;
        });
        // Only rounding can take the mean product below zero.
        return Math.sqrt(Math.max(0, Vectors.mean(rowSums) / n));
    }
}
