package com.zandor.research.time_series.forecasting.models;

import com.zandor.research.time_series.core.utils.Checks;

/**
 * The algorithm of a {@link Vantor}: exponential smoothing with a trend, its weights chosen by their running
 * one-step error. It forecasts once it has seen {@code minTrainingData} observations.
 */
public record AutoSmoothing(long minTrainingData) {
    public AutoSmoothing {
        Checks.atLeast(1, minTrainingData, "minimum of training data");
    }
}
