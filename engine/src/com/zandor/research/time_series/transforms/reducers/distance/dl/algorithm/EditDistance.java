package com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.core.utils.Values;
import java.util.Arrays;

/** Optimal string alignment: insertions, deletions, substitutions and swaps of neighbours. */
public final class EditDistance {
    private EditDistance() {}

    /**
     * For one prefix of the left series: its distance to each prefix of the right, and how their ends match.
     */
    private record Row(double[] distances, boolean[] matches) {
        Row(int length) {
            this(new double[length], new boolean[length]);
        }
    }

    /**
     * Asks the matcher once about each pair, a run of a row at a time, and once for each cost of a value.
     * {@code runs} is the matcher's own.
     */
    public static double between(
            ObservationCollection left, ObservationCollection right, IMatcher matcher, Runs runs) {
        int m = right.size();
        Object[] rights = new Object[m];
        Arrays.setAll(rights, right::valueAt);
        boolean[] matches = new boolean[m];
        double[] insertions = new double[m];
        Arrays.setAll(insertions, j -> matcher.getInsertCost(right.valueAt(j)));

        Row twoAbove = new Row(m + 1);
        Row above = new Row(m + 1);
        Row row = new Row(m + 1);
        for (int j = 1; j <= m; j++) above.distances[j] = above.distances[j - 1] + insertions[j - 1];
        for (int i = 0; i < left.size(); i++) {
            Object value = left.valueAt(i);
            double deletion = matcher.getDeleteCost(value);
            double substitution = matcher.getSubstituteCost(value);
            double transposition = matcher.getTransposeCost(value);
            row.distances[0] = above.distances[0] + deletion;
            runs.cover(m,
                    (from, length)
                            -> Values.verdicts(
                                    matcher.matchAll(value, Arrays.copyOfRange(rights, from, from + length)),
                                    length, "the matcher must give one answer for each pair", matches, from));
            for (int j = 1; j <= m; j++) {
                row.matches[j] = matches[j - 1];
                double best = above.distances[j - 1] + (row.matches[j] ? 0 : substitution);
                best = Math.min(best, above.distances[j] + deletion);
                best = Math.min(best, row.distances[j - 1] + insertions[j - 1]);
                // The empty prefix matches nothing, so this reads no further back than the table goes.
                if (row.matches[j - 1] && above.matches[j]) {
                    best = Math.min(best, twoAbove.distances[j - 2] + transposition);
                }
                row.distances[j] = best;
            }
            Row spare = twoAbove;
            twoAbove = above;
            above = row;
            row = spare;
        }
        return above.distances[m];
    }
}
