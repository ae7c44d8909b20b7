package com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm;

import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.numerics.Vectors;
import java.util.Arrays;

/** The summed cost of pairing the observations of two series along a path. */
public final class Warping {
    private Warping() {}

    /**
     * Asks for the cost of each cell of the band once, a run of a row at a time; {@code runs} is the cost's
     * own. NaN if just one series is empty.
     */
    public static double cheapestPath(ObservationCollection left, ObservationCollection right,
            IObjectDistanceCalculator cost, Band band, Runs runs) {
        if (left.isEmpty() != right.isEmpty()) return Double.NaN;
        if (left.isEmpty()) return 0;
        Observation[] rights = new Observation[right.size()];
        Arrays.setAll(rights, right::get);
        Row above = new Row(new Band.Span(-1, 0), new double[] {0}); // the corner before the first cell
        for (int i = 0; i < left.size(); i++) {
            Observation observation = left.get(i);
            Band.Span span = band.row(i, left.size(), right.size());
            Row row = new Row(span, new double[span.to() - span.from()]);
            double[] costs = new double[row.totals.length];
            runs.cover(costs.length, (from, length) -> {
                int start = span.from() + from;
                double[] run =
                        cost.distanceAll(observation, Arrays.copyOfRange(rights, start, start + length));
                Checks.require(
                        run != null && run.length == length, "the distance must give one cost for each pair");
                System.arraycopy(run, 0, costs, from, length);
            });
            for (int j = span.from(); j < span.to(); j++) {
                double before = Math.min(row.at(j - 1), Math.min(above.at(j - 1), above.at(j)));
                row.totals[j - span.from()] = before + costs[j - span.from()];
            }
            above = row;
        }
        return above.at(right.size() - 1);
    }

    /** For series of the same length. */
    public static double diagonal(
            ObservationCollection left, ObservationCollection right, IObjectDistanceCalculator cost) {
        double[] costs = new double[left.size()];
        Arrays.setAll(costs, i -> cost.distance(left.get(i), right.get(i)));
        return Vectors.sum(costs);
    }

    /** The cost of the cheapest path to each cell of one row of the band. */
    private record Row(Band.Span span, double[] totals) {
        double at(int column) {
            return span.contains(column) ? totals[column - span.from()] : Double.POSITIVE_INFINITY;
        }
    }
}
