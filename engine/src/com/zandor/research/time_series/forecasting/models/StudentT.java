package com.zandor.research.time_series.forecasting.models;

/** Student's t distribution, which keeps bounds honest while they rest on few errors. */
final class StudentT {
    private StudentT() {}

    /** The t for which the interval from -t to t has the given probability, which is below 1. */
    static double halfWidth(double probability, long degrees) {
        double low = 0;
        double high = Math.PI / 2;
        for (int bit = 0; bit < 53; bit++) {
            double angle = (low + high) / 2;
            if (probabilityWithin(angle, degrees) < probability) {
                low = angle;
            } else {
                high = angle;
            }
        }
        return Math.sqrt(degrees) * Math.tan(low);
    }

    // Abramowitz and Stegun, 26.7.3 and 26.7.4, where the angle is atan(t / sqrt(degrees)).
    private static double probabilityWithin(double angle, long degrees) {
        boolean odd = degrees % 2 == 1;
        double cos = Math.cos(angle);
        double term = odd ? cos : 1;
        double sum = 0;
        for (long k = odd ? 3 : 2; k <= degrees; k += 2) {
            sum += term;
            term *= cos * cos * (k - 1) / k;
        }
        return odd ? (angle + Math.sin(angle) * sum) / (Math.PI / 2) : Math.sin(angle) * sum;
    }
}
