package com.zandor.research.time_series.numerics;

/** The upper tail of Fisher's F distribution. */
public final class FDistribution {
    /** Far more than the continued fraction needs, which is about the root of the degrees of freedom. */
    private static final int MAX_TERMS = 100_000;

    private FDistribution() {}

    /** The probability of a value above {@code f}, with all its digits even where it is tiny. */
    public static double tail(double f, int numeratorDegrees, int denominatorDegrees) {
        if (Double.isNaN(f)) return f;
        double a = denominatorDegrees / 2.0;
        double b = numeratorDegrees / 2.0;
        double odds = f * b / a;
        double x = 1 / (1 + odds);
        double rest = 1 / (1 + 1 / odds);
        // The fraction converges quickly only below the mean of the beta distribution.
        return x < (a + 1) / (a + b + 2) ? incompleteBeta(a, b, x, rest) : 1 - incompleteBeta(b, a, rest, x);
    }

    /** The regularised function, by Lentz's method. {@code rest} is 1 - x, found without cancellation. */
    private static double incompleteBeta(double a, double b, double x, double rest) {
        double fraction = 1;
        double numerators = 1;
        double denominators = 0;
        for (int k = 1; k < MAX_TERMS; k++) {
            int m = k / 2;
            double term = x * (k % 2 == 0 ? m * (b - m) : -(a + m) * (a + b + m)) / ((a + k - 1) * (a + k));
            numerators = 1 + term / numerators;
            denominators = 1 / (1 + term * denominators);
            double factor = numerators * denominators;
            fraction *= factor;
            if (Math.abs(factor - 1) < 1e-15) break;
        }
        double logBeta = logGamma(a) + logGamma(b) - logGamma(a + b);
        return Math.exp(a * Math.log(x) + b * Math.log(rest) - logBeta) / (a * fraction);
    }

    /** Stirling's series, which is good to the last digit from 30 on. */
    private static double logGamma(double x) {
        if (x < 30) return logGamma(x + 1) - Math.log(x);
        double square = x * x;
        double series = (1.0 / 12 - (1.0 / 360 - (1.0 / 1260 - 1.0 / 1680 / square) / square) / square) / x;
        return (x - 0.5) * Math.log(x) - x + 0.5 * Math.log(2 * Math.PI) + series;
    }
}
