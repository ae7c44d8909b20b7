package com.zandor.research.time_series.transforms.segmenters;

import com.zandor.research.time_series.core.transform.Segmenter;
import java.util.function.Predicate;

/** Segments that marked values begin and end. Those that would be empty are left out. */
public final class Markers {
    private static final int NONE = -1;

    private Markers() {}

    /** Each marker closes one segment and opens the next, and may belong to either, both or neither. */
    public static Segmenter cutAt(
            Predicate<Object> isMarker, boolean inClosed, boolean inOpened, boolean enclosedOnly) {
        return all -> {
            Cuts cuts = new Cuts(all);
            int from = enclosedOnly ? NONE : 0;
            for (int i = 0; i < all.size(); i++) {
                if (!isMarker.test(all.valueAt(i))) continue;
                if (from != NONE) cuts.add(from, inClosed ? i + 1 : i);
                from = inOpened ? i : i + 1;
            }
            if (!enclosedOnly) cuts.add(from, all.size());
            return cuts.result();
        };
    }

    /**
     * From the first or last of the start markers before an end marker, to the first or last of the end
     * markers before the next start marker. A value that is both ends an open segment, and otherwise starts
     * one.
     */
    public static Segmenter between(Predicate<Object> isStart, Predicate<Object> isEnd, boolean withStart,
            boolean withEnd, boolean startOnFirst, boolean endOnFirst) {
        return all -> {
            Cuts cuts = new Cuts(all);
            int from = NONE;
            int to = NONE;
            for (int i = 0; i < all.size(); i++) {
                boolean mayEnd = from != NONE && (to == NONE || !endOnFirst);
                if (mayEnd && isEnd.test(all.valueAt(i))) {
                    to = withEnd ? i + 1 : i;
                } else if ((from == NONE || to != NONE || !startOnFirst) && isStart.test(all.valueAt(i))) {
                    if (to != NONE) cuts.add(from, to);
                    from = withStart ? i : i + 1;
                    to = NONE;
                }
            }
            if (to != NONE) cuts.add(from, to);
            return cuts.result();
        };
    }
}
