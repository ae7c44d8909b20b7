package com.zandor.research.time_series.transforms.segmenters;

import com.zandor.research.time_series.core.transform.Segmenter;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Segment;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Ticks;
import java.util.function.Predicate;

/** Segments of a given size. They may overlap, and all share the columns of their series. */
public final class Windows {
    private Windows() {}

    /** Unless {@code fullOnly}, the windows that run over the end are kept with what they hold. */
    public static Segmenter ofRecords(long window, long step, boolean fullOnly) {
        Checks.atLeast(1, window, "window");
        Checks.atLeast(1, step, "step");
        return all -> {
            long lastStart = all.size() - (fullOnly ? window : 1);
            // Known in advance: growing the columns for a million windows would copy them some thirty times.
            Cuts cuts = new Cuts(all, lastStart < 0 ? 0 : (int) (lastStart / step + 1));
            for (long from = 0; from <= lastStart; from = Ticks.plus(from, step)) {
                cuts.add((int) from, (int) Math.min(Ticks.plus(from, window), all.size()));
            }
            return cuts.result();
        };
    }

    /** Keyed at their start, whether or not an observation lies there. */
    public static Segmenter ofTime(long window, long step) {
        Checks.atLeast(1, window, "window");
        Checks.atLeast(1, step, "step");
        return all -> {
            if (all.isEmpty()) return all;
            long[] starts = Ticks.every(step, all.tickAt(0), all.tickAt(all.size() - 1));
            TSBuilder segments = new TSBuilder(starts.length);
            int from = 0;
            int to = 0;
            for (long start : starts) {
                long end = Ticks.plus(start, window - 1);
                while (all.tickAt(from) < start) from++;
                while (to < all.size() && all.tickAt(to) <= end) to++;
                segments.add(start, new Segment(all.slice(from, to), start, end));
            }
            return segments.result();
        };
    }

    /** Keyed at their anchor. Of the anchors up to any point, {@code share} are taken, to the nearest one. */
    public static Segmenter aroundAnchors(
            Predicate<Object> isAnchor, long leftDelta, long rightDelta, double share) {
        Checks.atLeast(0, leftDelta, "left delta");
        Checks.atLeast(0, rightDelta, "right delta");
        Checks.require(
                share >= 0 && share <= 1, "the share of anchors must be between 0 and 1, not " + share);
        return all -> {
            ObservationCollection anchors = all.select(isAnchor);
            TSBuilder segments = new TSBuilder();
            for (int i = 0; i < anchors.size(); i++) {
                if (Math.round((i + 1) * share) == segments.size()) continue;
                long start = Ticks.plus(anchors.tickAt(i), -leftDelta);
                long end = Ticks.plus(anchors.tickAt(i), rightDelta);
                segments.add(anchors.tickAt(i), new Segment(all.between(start, end), start, end));
            }
            return segments.result();
        };
    }
}
