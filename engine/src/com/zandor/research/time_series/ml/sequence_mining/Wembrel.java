package com.zandor.research.time_series.ml.sequence_mining;

import java.util.List;

/** The statistics of a frequent subsequence. */
public final class Wembrel {
    private final long originalSize;
    private final long frequency;
    private final List<InterArrivalStatistics> interArrivals;

    /** Of {@code originalSize} sequences, {@code frequency} hold the subsequence once or more. */
    public Wembrel(long originalSize, long frequency, InterArrivalStatistics[] interArrivals) {
        if (originalSize < 1 || frequency < 0 || frequency > originalSize) {
            throw new IllegalArgumentException(
                    "a subsequence cannot match " + frequency + " of " + originalSize + " sequences");
        }
        this.originalSize = originalSize;
        this.frequency = frequency;
        this.interArrivals = List.of(interArrivals);
    }

    public long originalSize() {
        return originalSize;
    }

    public long binaryMatchNormalizedFrequency() {
        return frequency;
    }

    public double coverage() {
        return (double) frequency / originalSize;
    }

    public List<InterArrivalStatistics> interArrivalStatistics() {
        return interArrivals;
    }

    @Override
    public String toString() {
        return "Wembrel[originalSize=" + originalSize + ", binaryMatchNormalizedFrequency=" + frequency
                + ", coverage=" + coverage() + ", interArrivalStatistics=" + interArrivals + "]";
    }
}
