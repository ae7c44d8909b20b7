package com.zandor.research.time_series.transforms.forecastors;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Prediction;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.forecasting.models.Vantor;
import java.math.BigDecimal;
import java.math.RoundingMode;
import java.util.Arrays;
import java.util.function.LongFunction;
import java.util.stream.IntStream;

/** Forecasts past the end of a series. */
public final class Forecasters {
    private Forecasters() {}

    /** The model as it is now, for a series to forecast with. */
    public static Vantor general(Vantor model) {
        return model.copy();
    }

    /** Trains a copy of the model on the part of the history that is new to it, and predicts what follows. */
    public static ObservationCollection forecast(
            ObservationCollection history, int count, Vantor model, double confidence) {
        Checks.atLeast(0, count, "number of predictions");
        if (count == 0) return ObservationCollection.EMPTY;

        long[] ticks = IntStream.range(0, history.size()).mapToLong(history::tickAt).toArray();
        Vantor trained = Checks.given(model, "model").copy();
        int known = 0;
        while (known < ticks.length && trained.hasReached(ticks[known])) known++;
        trained.train(Arrays.copyOfRange(ticks, known, ticks.length),
                history.slice(known, ticks.length).toDoubles());

        LongFunction<Prediction> predictor = trained.predictor(confidence);
        long last = trained.getLastTimeUpdated();
        if (ticks.length > 0 && ticks[ticks.length - 1] < last) {
            throw new IllegalArgumentException(
                    "the model has been trained up to tick " + last + ", beyond the end of the series");
        }
        // At least one tick, or the predictions of a series with repeated ticks would fall on each other.
        BigDecimal interval = averageInterval(ticks, trained).max(BigDecimal.ONE);
        TSBuilder predictions = new TSBuilder();
        for (long steps = 1; steps <= count; steps++) {
            long tick = advance(last, interval, steps);
            predictions.add(tick, predictor.apply(tick));
        }
        return predictions.result();
    }

    // Decimals, because doubles cannot hold nanosecond ticks.
    private static BigDecimal averageInterval(long[] ticks, Vantor model) {
        if (ticks.length < 2) return new BigDecimal(model.getAverageInterval());
        BigDecimal span = BigDecimal.valueOf(ticks[ticks.length - 1]).subtract(BigDecimal.valueOf(ticks[0]));
        return span.divide(BigDecimal.valueOf(ticks.length - 1), 20, RoundingMode.CEILING);
    }

    private static long advance(long tick, BigDecimal interval, long steps) {
        BigDecimal distance = interval.multiply(BigDecimal.valueOf(steps)).setScale(0, RoundingMode.HALF_UP);
        return distance.add(BigDecimal.valueOf(tick)).longValueExact();
    }
}
