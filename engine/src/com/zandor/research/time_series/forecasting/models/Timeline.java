package com.zandor.research.time_series.forecasting.models;

import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;

/**
 * A running summary of the ticks that a model has seen.
 *
 * @param gaps how often time has moved on; a repeated tick adds no gap
 * @param lead how far the last tick lies beyond the mean of the ticks
 * @param spread the sum of the ticks' squared distances from their mean
 */
record Timeline(long count, long gaps, long first, long last, double lead, double spread) {
    static final Timeline EMPTY = new Timeline(0, 0, -1, -1, 0, 0);

    Timeline {
        // Before the first tick there is none; while time has not moved on, the last tick is the mean.
        boolean possible = gaps == 0
                ? (count > 0 || count == 0 && first == -1) && first == last && lead == 0 && spread == 0
                : gaps > 0 && gaps < count && first < last && spread > 0;
        if (!possible || !(lead >= 0) || !Double.isFinite(lead + spread)) {
            throw new IllegalArgumentException("no ticks have such a summary");
        }
    }

    Timeline with(long tick) {
        if (count == 0) return new Timeline(1, 0, tick, tick, 0, 0);
        // A model that went on would be stored with a count that no model can be restored with.
        if (count == ModelReader.MAX_COUNT) {
            throw new IllegalArgumentException(
                    "the model has learnt from " + count + " observations, as many as it can keep count of");
        }
        if (tick < last) {
            throw new IllegalArgumentException("time runs backwards: " + tick + " comes after " + last);
        }
        double distance = lead + sinceLast(tick);
        double newLead = distance * count / (count + 1);
        long newGaps = tick > last ? gaps + 1 : gaps;
        return new Timeline(count + 1, newGaps, first, tick, newLead, spread + distance * newLead);
    }

    double sinceLast(long tick) {
        return between(last, tick);
    }

    double averageInterval() {
        return count < 2 ? -1 : between(first, last) / (count - 1);
    }

    /** The length of one step: the average gap, which unlike the average interval is never zero. */
    double step() {
        return gaps == 0 ? 1 : between(first, last) / gaps;
    }

    /** The share of the last value's surprise by which a least-squares line through all values rises. */
    double leastSquaresLevelGain() {
        return 1.0 / count + lead * leastSquaresTrendGain();
    }

    /** The same for the line's slope, per tick. */
    double leastSquaresTrendGain() {
        return gaps == 0 ? 0 : lead / spread;
    }

    void write(ModelWriter out) {
        out.integer("count", count);
        out.integer("gaps", gaps);
        out.integer("first", first);
        out.integer("last", last);
        out.real("lead", lead);
        out.real("spread", spread);
    }

    static Timeline read(ModelReader in) {
        return new Timeline(in.count("count"), in.count("gaps"), in.integer("first"), in.integer("last"),
                in.real("lead"), in.real("spread"));
    }

    // Nanosecond ticks lose their difference as doubles; ticks of opposite sign can overflow as longs.
    private static double between(long from, long to) {
        return (from ^ to) >= 0 ? to - from : (double) to - from;
    }
}
