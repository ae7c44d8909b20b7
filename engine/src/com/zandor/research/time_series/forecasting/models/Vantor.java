package com.zandor.research.time_series.forecasting.models;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.Prediction;
import com.zandor.research.time_series.forecasting.quillon.TimeUnits;
import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;
import java.util.function.LongFunction;

/**
 * An online forecasting model. What it has learnt is one immutable value that updates replace: a refused
 * update changes nothing, and a query from another thread sees all of an update or none of it.
 */
public final class Vantor {
    private final AutoSmoothing algorithm;
    private volatile Training training;

    public Vantor(AutoSmoothing algorithm) {
        this(algorithm, Training.NONE);
    }

    private Vantor(AutoSmoothing algorithm, Training training) {
        this.algorithm = Checks.given(algorithm, "algorithm");
        this.training = training;
    }

    public Vantor copy() {
        return new Vantor(algorithm, training);
    }

    public synchronized void updateModel(TimeUnits units, long timestamp, double value) {
        training = training.with(timestamp, value);
    }

    /** Learns from all of the observations or, if one is refused, from none. */
    public synchronized void train(long[] timestamps, double[] values) {
        if (timestamps.length != values.length) {
            throw new IllegalArgumentException(
                    "there are " + timestamps.length + " timestamps but " + values.length + " values");
        }
        Training learnt = training;
        for (int i = 0; i < values.length; i++) learnt = learnt.with(timestamps[i], values[i]);
        training = learnt;
    }

    public synchronized void resetModel() {
        training = Training.NONE;
    }

    public boolean isInitialized() {
        return suffices(training);
    }

    /** Whether the model has learnt from this tick or a later one. */
    public boolean hasReached(long tick) {
        Timeline ticks = training.ticks();
        return ticks.count() > 0 && ticks.last() >= tick;
    }

    public double forecastAt(long at) {
        Training now = requireInitialized();
        return now.best().forecast(now.ticks().sinceLast(at));
    }

    /** The standard error of the forecast; NaN while there are no errors to tell it from. */
    public double errorAt(long at) {
        return errorAt(training, at);
    }

    public double[] boundsAt(long at, double confidence) {
        requireConfidence(confidence);
        Vantor frozen = copy();
        if (!frozen.isInitialized()) return new double[] {Double.NEGATIVE_INFINITY, Double.POSITIVE_INFINITY};
        Prediction prediction = frozen.predictor(confidence).apply(at);
        return new double[] {prediction.lowerBound(), prediction.upperBound()};
    }

    /** The prediction for any tick, from what the model knows at this moment. */
    public LongFunction<Prediction> predictor(double confidence) {
        requireConfidence(confidence);
        Training now = requireInitialized();
        Smoother best = now.best();
        boolean bounded = confidence < 1 && now.errorCount() > 0;
        double width = bounded ? StudentT.halfWidth(confidence, now.errorCount()) : 0;
        return at -> {
            double value = best.forecast(now.ticks().sinceLast(at));
            double error = errorAt(now, at);
            double margin = bounded ? width * error : Double.POSITIVE_INFINITY;
            return new Prediction(value, value - margin, value + margin, error);
        };
    }

    public double getAverageInterval() {
        return training.ticks().averageInterval();
    }

    /** The number of recent one-step errors on which errors and bounds rest. */
    public long getErrorHorizonLength() {
        return errorCount(training);
    }

    public long getInitialTimeUpdated() {
        Training now = training;
        return suffices(now) ? now.ticks().first() : -1;
    }

    public long getLastTimeUpdated() {
        return training.ticks().last();
    }

    public void write(ModelWriter out) {
        out.integer("min-training-data", algorithm.minTrainingData());
        training.write(out);
    }

    public static Vantor read(ModelReader in) {
        return new Vantor(new AutoSmoothing(in.integer("min-training-data")), Training.read(in));
    }

    @Override
    public String toString() {
        Training now = training;
        String learnt = suffices(now) ? now.best().toString() : "not initialized";
        return "Vantor[" + algorithm + ", observations=" + now.ticks().count() + ", " + learnt + "]";
    }

    private boolean suffices(Training learnt) {
        return learnt.ticks().count() >= algorithm.minTrainingData();
    }

    private long errorCount(Training learnt) {
        return suffices(learnt) ? learnt.errorCount() : 0;
    }

    private double errorAt(Training learnt, long at) {
        if (errorCount(learnt) == 0) return Double.NaN;
        return learnt.best().errorAfter(learnt.ticks().sinceLast(at), learnt.ticks());
    }

    private Training requireInitialized() {
        Training now = training;
        if (suffices(now)) return now;
        throw new IllegalStateException("the model needs " + algorithm.minTrainingData()
                + " observations to forecast, and has seen " + now.ticks().count());
    }

    private static void requireConfidence(double confidence) {
        if (!(confidence >= 0 && confidence <= 1)) {
            throw new IllegalArgumentException("the confidence must be between 0 and 1, not " + confidence);
        }
    }
}
