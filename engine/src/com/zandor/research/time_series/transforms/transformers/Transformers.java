package com.zandor.research.time_series.transforms.transformers;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.transform.UnaryTransform;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.core.utils.TSBuilder;

/** Transforms of a series or a segment. */
public final class Transformers {
    private static final String GIVER = "the function of map_observation";
    private static final String ONE_EACH =
            "the function of map_observation must give one observation for each";

    private Transformers() {}

    /** Each value minus the one before it; the first observation has none and is dropped. */
    public static UnaryTransform difference() {
        return new UnaryTransform(
                all -> all.isEmpty() ? all : all.slice(1, all.size()).withValues(i -> stepAfter(all, i)));
    }

    /** The function gets runs of observations, and the first answer that is no observation ends the run. */
    public static UnaryTransform mapObservations(UnaryMapFunction given) {
        UnaryMapFunction function = PythonGate.guard(given);
        Runs runs = new Runs();
        return new UnaryTransform(all -> {
            TSBuilder mapped = new TSBuilder();
            runs.cover(all.size(), (from, length) -> {
                Object[] run = new Object[length];
                for (int i = 0; i < length; i++) run[i] = all.get(from + i);
                Object[] answers = function.evaluateObservations(run);
                for (Object answer : answers) mapped.add(Checks.observation(answer, GIVER));
                Checks.require(answers.length == length, ONE_EACH);
            });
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
