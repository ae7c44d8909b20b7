package com.zandor.research.time_series.numerics;

import com.zandor.research.time_series.core.utils.Checks;
import java.util.Arrays;

/** Equal bins with NumPy's edges. Each holds its lower edge, and the last its upper edge too. */
public final class Histogram {
    private final double[] edges;

    public Histogram(double min, double max, int bins) {
        Checks.atLeast(1, bins, "num_divisions");
        Checks.require(min <= max && Double.isFinite(max - min),
                "the range must be finite and run upwards, not from " + min + " to " + max);
        double margin = min == max ? 0.5 : 0;
        double first = min - margin;
        double last = max + margin;
        double width = (last - first) / bins;
        edges = new double[Math.addExact(bins, 1)];
        Arrays.setAll(edges, i -> i == bins ? last : i * width + first);
        // Compared in place: a copy of the edges would need as much heap again.
        boolean rising = true;
        for (int i = 1; i <= bins; i++) rising &= edges[i] > edges[i - 1];
        Checks.require(
                rising, "the range from " + min + " to " + max + " is too narrow for " + bins + " divisions");
    }

    /** NaN and the values outside the range are in no bin. */
    public long[] counts(double[] x) {
        int bins = edges.length - 1;
        long[] counts = new long[bins];
        for (double value : x) {
            if (!(value >= edges[0] && value <= edges[bins])) continue;
            // The search puts -0.0 below 0.0; adding zero makes them the same.
            int found = Arrays.binarySearch(edges, 0, bins, value + 0.0);
            counts[found >= 0 ? found : -found - 2]++;
        }
        return counts;
    }

    public double[] shares(double[] x) {
        long[] counts = counts(x);
        return divided(counts, Arrays.stream(counts).sum());
    }

    public double[] cumulativeShares(double[] x) {
        long[] counts = counts(x);
        for (int i = 1; i < counts.length; i++) counts[i] += counts[i - 1];
        return divided(counts, counts[counts.length - 1]);
    }

    private static double[] divided(long[] counts, double total) {
        return Arrays.stream(counts).mapToDouble(count -> count / total).toArray();
    }
}
