package com.zandor.research.time_series.ml.sequence_mining;

/** The ticks that pass between one item set of a subsequence and the next. */
public record InterArrivalStatistics(double min, double max, double mean, double std) {
    public InterArrivalStatistics {
        // The deviation of a single match is NaN.
        if (!(0 <= min && min <= mean && mean <= max) || std < 0) {
            throw new IllegalArgumentException(
                    "inter-arrival times need 0 <= min <= mean <= max and std >= 0");
        }
    }
}
