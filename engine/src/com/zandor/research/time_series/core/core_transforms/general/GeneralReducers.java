package com.zandor.research.time_series.core.core_transforms.general;

import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Values;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Map;

/** Reducers that count values of any type. */
public final class GeneralReducers {
    private GeneralReducers() {}

    public static UnaryReducer count() {
        return observations -> (long) observations.size();
    }

    /** Equal values, such as 1 and 1.0, are counted under the one that comes first. */
    public static UnaryReducer countByValue() {
        return GeneralReducers::counts;
    }

    private static Map<Object, Long> counts(ObservationCollection observations) {
        Map<Object, Object> firstSeen = new HashMap<>();
        Map<Object, Long> counts = new LinkedHashMap<>();
        for (int i = 0; i < observations.size(); i++) {
            Object value = observations.valueAt(i);
            counts.merge(firstSeen.computeIfAbsent(Values.key(value), key -> value), 1L, Long::sum);
        }
        return counts;
    }
}
