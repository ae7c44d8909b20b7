package com.zandor.research.time_series.transforms.reducers.math;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Pair;
import com.zandor.research.time_series.numerics.Vectors;
import java.util.Arrays;

/** Statistics of the values as a function of their ticks. */
final class OverTicks {
    private OverTicks() {}

    static double integral(ObservationCollection observations) {
        double[] y = observations.toDoubles();
        double[] areas = new double[Math.max(y.length - 1, 0)];
        Arrays.setAll(areas, i -> elapsed(observations, i, i + 1) * (y[i] + y[i + 1]) / 2);
        return Vectors.sum(areas);
    }

    /** The slope and the intercept of the least-squares line. */
    static Pair line(ObservationCollection observations) {
        double[] y = observations.toDoubles();
        if (y.length == 0) return new Pair(Double.NaN, Double.NaN);
        double[] times = new double[y.length];
        Arrays.setAll(times, i -> elapsed(observations, 0, i));
        double slope = slope(Vectors.deviations(times), Vectors.deviations(y));
        return new Pair(slope, Vectors.mean(y) - slope * (observations.tickAt(0) + Vectors.mean(times)));
    }

    static Pair lineThroughOrigin(ObservationCollection observations) {
        double[] ticks = new double[observations.size()];
        Arrays.setAll(ticks, observations::tickAt);
        return new Pair(slope(ticks, observations.toDoubles()), 0.0);
    }

    private static double slope(double[] x, double[] y) {
        return Vectors.dot(x, y) / Vectors.sumOfSquares(x);
    }

    // Subtracts before converting, as a double cannot tell neighbouring epoch nanoseconds apart.
    private static double elapsed(ObservationCollection observations, int from, int to) {
        long ticks = observations.tickAt(to) - observations.tickAt(from);
        // Ticks are in order, so a negative difference has wrapped around.
        return ticks >= 0 ? ticks : ticks + 0x1p64;
    }
}
