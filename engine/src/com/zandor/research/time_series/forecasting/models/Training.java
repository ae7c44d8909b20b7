package com.zandor.research.time_series.forecasting.models;

import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * All that a model has learnt: a smoother for each pair of weights, all fed the same values.
 *
 * @param errorCount the number of one-step errors behind each smoother's running error
 */
record Training(Timeline ticks, long errorCount, List<Smoother> smoothers) {
    /** Errors fade at this age, so that the choice of weights follows a series that changes. */
    private static final int ERROR_MEMORY = 200;
    private static final double[] ALPHAS = {0.02, 0.05, 0.1, 0.2, 0.35, 0.5, 0.75, 1};
    /** No trend comes last: the first of equals wins, and two values should give their line. */
    private static final double[] BETAS = {0.01, 0.1, 0.4, 1, 0};

    static final Training NONE = new Training(Timeline.EMPTY, 0, untrainedSmoothers());

    Training {
        if (errorCount < 0 || errorCount > Math.min(ERROR_MEMORY, ticks.count())) {
            throw new IllegalArgumentException("no training has " + errorCount + " errors");
        }
        // Single smoothers may diverge on very uneven ticks; they are never chosen.
        if (smoothers.stream().noneMatch(Smoother::isFinite)) {
            throw new IllegalArgumentException("the values are too large to forecast");
        }
    }

    Training with(long tick, double value) {
        if (!Double.isFinite(value)) {
            throw new IllegalArgumentException("the value at tick " + tick + " is not finite: " + value);
        }
        Timeline newTicks = ticks.with(tick);
        double elapsed = ticks.sinceLast(tick);
        // Until time has moved once there is no trend, and a miss says nothing about the weights.
        long newErrorCount = ticks.gaps() == 0 ? 0 : Math.min(errorCount + 1, ERROR_MEMORY);
        double errorWeight = newErrorCount == 0 ? 0 : 1.0 / newErrorCount;
        return new Training(newTicks, newErrorCount,
                smoothers.stream().map(each -> each.with(value, elapsed, newTicks, errorWeight)).toList());
    }

    Smoother best() {
        return smoothers.stream()
                .filter(Smoother::isFinite)
                .min(Comparator.comparingDouble(Smoother::error))
                .orElseThrow();
    }

    void write(ModelWriter out) {
        ticks.write(out);
        out.integer("errors", errorCount);
        out.list("smoothers", smoothers, smoother -> smoother.write(out));
    }

    static Training read(ModelReader in) {
        return new Training(
                Timeline.read(in), in.count("errors"), in.list("smoothers", () -> Smoother.read(in)));
    }

    private static List<Smoother> untrainedSmoothers() {
        List<Smoother> smoothers = new ArrayList<>();
        for (double beta : BETAS) {
            for (double alpha : ALPHAS) smoothers.add(new Smoother(alpha, beta, 0, 0, 0));
        }
        return List.copyOf(smoothers);
    }
}
