package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Optional;

/** The output of a Python transform, which may lie at other ticks than its inputs. */
final class Transformed extends Ranged {
    interface Call {
        ObservationCollection call(long start, long end, boolean inclusive);
    }

    private final Source inputs;
    private final Call transform;

    /** Of {@code inputs} only the extent is used: the transform reads its series for itself. */
    Transformed(Source inputs, Call transform) {
        this.inputs = inputs;
        this.transform = transform;
    }

    @Override
    Optional<Extent> bounds() {
        return inputs.extent();
    }

    @Override
    Optional<Extent> findExtent() {
        return Extent.of(read(Query.ALL));
    }

    @Override
    ObservationCollection fetch(long start, long end, boolean inclusive) {
        // The inputs' ends stand in for open ones: Python code will loop over a range, or add to its bounds.
        if (isOpen(start) || isOpen(end)) {
            if (bounds().isEmpty()) return ObservationCollection.EMPTY;
            long from = isOpen(start) ? bounds().get().clamp(start) : start;
            long to = isOpen(end) ? bounds().get().clamp(end) : end;
            start = isOpen(start) ? Math.min(from, to) : from;
            end = Math.max(start, to);
        }
        return Checks.given(transform.call(start, end, inclusive), "result of a transform");
    }

    private static boolean isOpen(long bound) {
        return bound == Long.MIN_VALUE || bound == Long.MAX_VALUE;
    }
}
