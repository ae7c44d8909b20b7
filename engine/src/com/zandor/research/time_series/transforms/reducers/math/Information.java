package com.zandor.research.time_series.transforms.reducers.math;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Pair;
import com.zandor.research.time_series.core.utils.Values;
import com.zandor.research.time_series.numerics.Vectors;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Shannon's measures, in nats. Values are only told apart, so text serves as well as numbers. */
final class Information {
    private Information() {}

    static double entropy(ObservationCollection observations) {
        List<Object> labels = labels(observations);
        return isUndefined(labels) ? Double.NaN : entropy(labels);
    }

    static double mutualInformation(ObservationCollection left, ObservationCollection right) {
        List<Object> x = labels(left);
        List<Object> y = labels(right);
        if (isUndefined(x) || isUndefined(y)) return Double.NaN;
        List<Object> joint = new ArrayList<>(x.size());
        for (int i = 0; i < x.size(); i++) joint.add(new Pair(x.get(i), y.get(i)));
        return Math.max(0, entropy(x) + entropy(y) - entropy(joint));
    }

    private static double entropy(List<Object> labels) {
        Map<Object, Integer> counts = new HashMap<>();
        for (Object label : labels) counts.merge(label, 1, Integer::sum);
        double n = labels.size();
        return Vectors.sum(counts.values().stream().mapToDouble(c -> c / n * Math.log(n / c)).toArray());
    }

    private static boolean isUndefined(List<Object> labels) {
        return labels.isEmpty() || labels.contains(Double.NaN);
    }

    private static List<Object> labels(ObservationCollection observations) {
        List<Object> labels = new ArrayList<>(observations.size());
        for (int i = 0; i < observations.size(); i++) {
            Object value = observations.valueAt(i);
            if (value == null) {
                throw new IllegalArgumentException(
                        "the value at tick " + observations.tickAt(i) + " is missing");
            }
            labels.add(Values.key(value));
        }
        return labels;
    }
}
