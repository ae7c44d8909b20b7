package com.zandor.research.time_series.transforms.reducers.distance;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Values;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Queue;

/** The Jaro-Winkler distance, with each value for a letter. */
final class JaroWinkler {
    private static final int MAX_PREFIX = 4;
    private static final double PREFIX_SCALE = 0.1;

    private JaroWinkler() {}

    static double distance(ObservationCollection left, ObservationCollection right) {
        if (left.isEmpty() && right.isEmpty()) return 0;
        Object[] a = letters(left);
        Object[] b = letters(right);
        int prefix = 0;
        int longest = Math.min(MAX_PREFIX, Math.min(a.length, b.length));
        while (prefix < longest && a[prefix].equals(b[prefix])) prefix++;
        return (1 - jaroSimilarity(a, b)) * (1 - prefix * PREFIX_SCALE);
    }

    private static double jaroSimilarity(Object[] a, Object[] b) {
        // A queue of positions for each letter finds the first free match without scanning the window.
        Map<Object, Queue<Integer>> free = new HashMap<>();
        for (int j = 0; j < b.length; j++) free.computeIfAbsent(b[j], letter -> new ArrayDeque<>(1)).add(j);

        int reach = Math.max(Math.max(a.length, b.length) / 2 - 1, 0);
        List<Object> matches = new ArrayList<>();
        boolean[] taken = new boolean[b.length];
        for (int i = 0; i < a.length; i++) {
            Queue<Integer> positions = free.get(a[i]);
            if (positions == null) continue;
            while (!positions.isEmpty() && positions.peek() < i - reach) positions.remove();
            if (positions.isEmpty() || positions.peek() > i + reach) continue;
            taken[positions.remove()] = true;
            matches.add(a[i]);
        }
        if (matches.isEmpty()) return 0;

        int outOfOrder = 0;
        for (int j = 0, next = 0; j < b.length; j++) {
            if (taken[j] && !b[j].equals(matches.get(next++))) outOfOrder++;
        }
        double count = matches.size();
        return (count / a.length + count / b.length + (count - outOfOrder / 2.0) / count) / 3;
    }

    private static Object[] letters(ObservationCollection observations) {
        Object[] letters = new Object[observations.size()];
        Arrays.setAll(letters, i -> Values.key(observations.valueAt(i)));
        return letters;
    }
}
