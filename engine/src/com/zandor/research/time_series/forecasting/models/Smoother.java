package com.zandor.research.time_series.forecasting.models;

import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;

/**
 * Holt's smoothing with one pair of weights, for ticks at any distance.
 *
 * <p>Its gains never fall below those of a least-squares fit to all values so far. So it needs no initial
 * guess, which small weights would take long to forget, and it follows a straight line from the second tick.
 *
 * @param alpha the weight of a new value in the level
 * @param beta the weight of a change of level in the trend; zero means no trend at all
 * @param trend the change per tick
 * @param error the running root mean square of the one-step errors
 */
record Smoother(double alpha, double beta, double level, double trend, double error) {
    Smoother {
        if (!(alpha > 0 && alpha <= 1 && beta >= 0 && beta <= 1) || error < 0) {
            throw new IllegalArgumentException("no smoother has such weights or such an error");
        }
    }

    /**
     * The smoother after a value that came {@code elapsed} ticks after the one before.
     *
     * @param ticks the ticks so far, this value's included
     * @param errorWeight the weight of this value's error in the running mean square
     */
    Smoother with(double value, double elapsed, Timeline ticks, double errorWeight) {
        double expected = forecast(elapsed);
        double surprise = value - expected;
        return new Smoother(alpha, beta, expected + levelGain(ticks) * surprise,
                trend + trendGain(ticks, elapsed) * surprise,
                Math.hypot(Math.sqrt(1 - errorWeight) * error, Math.sqrt(errorWeight) * surprise));
    }

    double forecast(double elapsed) {
        return level + trend * elapsed;
    }

    /** The standard error of a forecast: each step on the way adds a surprise that level and trend keep. */
    double errorAfter(double elapsed, Timeline ticks) {
        double step = ticks.step();
        double h = Math.max(1, elapsed / step);
        double a = levelGain(ticks);
        double b = trendGain(ticks, step) * step;
        return error * Math.sqrt(1 + (h - 1) * (a * a + a * b * h + b * b * h * (2 * h - 1) / 6));
    }

    boolean isFinite() {
        return Double.isFinite(level) && Double.isFinite(trend) && Double.isFinite(error);
    }

    private double levelGain(Timeline ticks) {
        return Math.max(alpha, beta == 0 ? 1.0 / ticks.count() : ticks.leastSquaresLevelGain());
    }

    private double trendGain(Timeline ticks, double elapsed) {
        if (beta == 0 || ticks.gaps() == 0) return 0;
        // Holt's gain is alpha * beta / elapsed, which would make a steep slope of the noise in a short gap.
        double reach = Math.max(elapsed, ticks.step());
        return Math.max(alpha * beta * elapsed / (reach * reach), ticks.leastSquaresTrendGain());
    }

    void write(ModelWriter out) {
        out.real("alpha", alpha);
        out.real("beta", beta);
        out.real("level", level);
        out.real("trend", trend);
        out.real("error", error);
    }

    static Smoother read(ModelReader in) {
        return new Smoother(
                in.real("alpha"), in.real("beta"), in.real("level"), in.real("trend"), in.real("error"));
    }
}
