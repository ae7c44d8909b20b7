package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.transform.UnaryTransform;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.IntFunction;

/** Operations on collections whose values are segments. */
public final class Segments {
    private Segments() {}

    public static Segment at(ObservationCollection segments, int index) {
        Object value = segments.valueAt(index);
        if (value instanceof Segment segment) return segment;
        if (value instanceof ObservationCollection observations) {
            long tick = segments.tickAt(index);
            return observations.isEmpty() ? new Segment(observations, tick, tick) : Segment.of(observations);
        }
        throw new IllegalArgumentException(
                "the value at tick " + segments.tickAt(index) + " is not a segment: " + Values.text(value));
    }

    /** Pairs of the segments at the same positions, at the ticks of the left ones. */
    public static ObservationCollection pairUp(ObservationCollection left, ObservationCollection right) {
        Checks.require(left.size() == right.size(),
                "segments are paired by position, but one series has " + left.size() + " and the other "
                        + right.size());
        return left.withValues(i -> new Pair(at(left, i), at(right, i)));
    }

    static ObservationCollection annotate(ObservationCollection segments, String key, UnaryReducer reducer) {
        Checks.given(reducer, "reducer");
        return segments.withValues(i -> at(segments, i).annotated(key, reducer.reduce(at(segments, i))));
    }

    /** Then sets the annotations: a reducer among them stands for its result on the transformed segment. */
    static ObservationCollection transform(
            ObservationCollection segments, UnaryTransform transform, Map<?, ?> annotations) {
        Checks.given(transform, "transform");
        return segments.withValues(i -> {
            Segment segment = at(segments, i).holding(transform.apply(at(segments, i)));
            for (Map.Entry<?, ?> entry : annotations.entrySet()) {
                Object value = entry.getValue();
                segment = segment.annotated(entry.getKey(),
                        value instanceof UnaryReducer reducer ? reducer.reduce(segment) : value);
            }
            return segment;
        });
    }

    /**
     * The function gets a segment and its tick. Plain observations that it returns take the place of the
     * segment's.
     */
    static ObservationCollection map(ObservationCollection segments, BinaryMapFunction function) {
        return segments.withValues(i -> {
            Object result = function.evaluate(at(segments, i), segments.tickAt(i));
            return result instanceof ObservationCollection observations && !(result instanceof Segment)
                    ? at(segments, i).holding(observations)
                    : result;
        });
    }

    /** One series for each key, merged from the segments that have it. */
    static Map<Object, ObservationCollection> flatten(
            ObservationCollection segments, IntFunction<Object> keyAt) {
        Map<Object, Object> firstOfEqual = new HashMap<>();
        Map<Object, List<ObservationCollection>> groups = new LinkedHashMap<>();
        for (int i = 0; i < segments.size(); i++) {
            Object key = keyAt.apply(i);
            groups.computeIfAbsent(firstOfEqual.computeIfAbsent(Values.key(key), unused -> key),
                          unused -> new ArrayList<>())
                    .add(at(segments, i));
        }
        Map<Object, ObservationCollection> series = new LinkedHashMap<>();
        groups.forEach((key, parts) -> series.put(key, ObservationCollection.merge(parts)));
        return series;
    }
}
