package com.zandor.research.time_series.transforms.transformers;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.transform.UnaryTransform;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.TSBuilder;

/** Transforms of a series or a segment. */
public final class Transformers {
    private Transformers() {}

    /** Each value minus the one before it; the first observation has none and is dropped. */
    public static UnaryTransform difference() {
        return new UnaryTransform(
                all -> all.isEmpty() ? all : all.slice(1, all.size()).withValues(i -> stepAfter(all, i)));
    }

    public static UnaryTransform mapObservations(UnaryMapFunction given) {
        UnaryMapFunction function = PythonGate.guard(given);
        return new UnaryTransform(all -> {
            TSBuilder mapped = new TSBuilder();
            for (Observation observation : all) {
                mapped.add(Checks.observation(
                        function.evaluate(observation), "the function of map_observation"));
            }
            return mapped.result();
        });
    }

    private static Object stepAfter(ObservationCollection all, int index) {
        if (all.valueAt(index + 1) instanceof Long next && all.valueAt(index) instanceof Long previous) {
            return Math.subtractExact(next, previous);
        }
        return all.doubleAt(index + 1) - all.doubleAt(index);
    }
}
