package com.zandor.research.time_series.transforms.segmenters;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.transform.Segmenter;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.Segment;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Ticks;
import com.zandor.research.time_series.core.utils.Values;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.function.IntPredicate;

/** Segmentations that put every observation into exactly one segment. */
public final class Partitions {
    private Partitions() {}

    public static Segmenter byKey(UnaryMapFunction given) {
        UnaryMapFunction key = PythonGate.guard(given);
        return all -> {
            Map<Object, TSBuilder> groups = new LinkedHashMap<>();
            for (Observation observation : all) {
                groups.computeIfAbsent(
                              Values.key(key.evaluate(observation.getValue())), unused -> new TSBuilder())
                        .add(observation);
            }
            TSBuilder segments = new TSBuilder();
            for (TSBuilder group : groups.values()) {
                Segment segment = Segment.of(group.result(all.getTRS()));
                segments.add(segment.start(), segment);
            }
            return segments.result();
        };
    }

    public static Segmenter atChanges(BinaryMapFunction given) {
        BinaryMapFunction isChange = PythonGate.guard(given);
        return all -> split(all, i -> Values.isTrue(isChange.evaluate(all.valueAt(i - 1), all.valueAt(i))));
    }

    /** Splits wherever neighbours lie more than {@code maxGap} ticks apart. */
    public static Segmenter atGaps(long maxGap) {
        Checks.atLeast(0, maxGap, "largest gap");
        return all -> split(all, i -> all.tickAt(i) > Ticks.plus(all.tickAt(i - 1), maxGap));
    }

    private static ObservationCollection split(ObservationCollection all, IntPredicate beginsSegment) {
        Cuts cuts = new Cuts(all);
        int from = 0;
        for (int i = 1; i <= all.size(); i++) {
            if (i == all.size() || beginsSegment.test(i)) {
                cuts.add(from, i);
                from = i;
            }
        }
        return cuts.result();
    }
}
