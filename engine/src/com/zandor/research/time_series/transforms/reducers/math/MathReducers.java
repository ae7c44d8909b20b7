package com.zandor.research.time_series.transforms.reducers.math;

import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.NumStats;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Stats;
import com.zandor.research.time_series.numerics.Convolution;
import com.zandor.research.time_series.numerics.DistanceCovariance;
import com.zandor.research.time_series.numerics.Fourier;
import com.zandor.research.time_series.numerics.Histogram;
import com.zandor.research.time_series.numerics.Moments;
import com.zandor.research.time_series.numerics.OrderStatistics;
import com.zandor.research.time_series.numerics.Vectors;
import com.zandor.research.time_series.transforms.reducers.Reducers;
import java.util.Arrays;

/** Reducers of numeric series. */
public final class MathReducers {
    private MathReducers() {}

    public static UnaryReducer sum() {
        return MathReducers::total;
    }

    public static UnaryReducer average() {
        return observations -> total(observations) / observations.size();
    }

    public static UnaryReducer median() {
        return Reducers.ofNumbers(OrderStatistics::median);
    }

    public static UnaryReducer percentile(double percent) {
        Checks.require(percent >= 0 && percent <= 100, "the quantile must be from 0 to 100, not " + percent);
        return Reducers.ofNumbers(x -> OrderStatistics.percentile(x, percent));
    }

    public static UnaryReducer standardDeviation() {
        return Reducers.ofNumbers(Moments::standardDeviation);
    }

    public static UnaryReducer skewness() {
        return Reducers.ofNumbers(Moments::skewness);
    }

    public static UnaryReducer kurtosis() {
        return Reducers.ofNumbers(Moments::kurtosis);
    }

    public static UnaryReducer describeNumeric() {
        return observations -> {
            double[] x = observations.toDoubles();
            return new NumStats(Stats.of(observations), OrderStatistics.min(x), OrderStatistics.max(x),
                    Vectors.mean(x), Moments.standardDeviation(x), OrderStatistics.median(x));
        };
    }

    public static UnaryReducer absEnergy() {
        return Reducers.ofNumbers(Vectors::sumOfSquares);
    }

    public static UnaryReducer energyRatio(double sumSquares) {
        Checks.require(sumSquares > 0, "the sum_squares must be positive, not " + sumSquares);
        return Reducers.ofNumbers(x -> Vectors.sumOfSquares(x) / sumSquares);
    }

    public static UnaryReducer absSumOfChanges() {
        return Reducers.ofNumbers(x -> Arrays.stream(Vectors.changes(x)).map(Math::abs).sum());
    }

    public static UnaryReducer c3(int lag) {
        Checks.atLeast(0, lag, "lag");
        return Reducers.ofNumbers(x -> Moments.laggedThirdMoment(x, lag));
    }

    public static UnaryReducer histogram(double min, double max, int divisions, boolean normalize) {
        Histogram bins = new Histogram(min, max, divisions);
        return Reducers.ofNumbers(normalize ? bins::shares : bins::counts);
    }

    public static UnaryReducer cdf(double min, double max, int divisions) {
        return Reducers.ofNumbers(new Histogram(min, max, divisions)::cumulativeShares);
    }

    public static UnaryReducer fft() {
        return Reducers.ofNumbers(Fourier::magnitudes);
    }

    public static UnaryReducer integral() {
        return OverTicks::integral;
    }

    public static UnaryReducer regression(boolean withIntercept) {
        return withIntercept ? OverTicks::line : OverTicks::lineThroughOrigin;
    }

    public static UnaryReducer entropy() {
        return Information::entropy;
    }

    public static BinaryReducer mutualInformation() {
        return Reducers.paired(Information::mutualInformation);
    }

    public static BinaryReducer correlation() {
        return Reducers.paired(Reducers.ofTwoNumeric(Moments::correlation));
    }

    public static BinaryReducer convolve() {
        return Reducers.ofTwoNumeric(Convolution::convolve);
    }

    public static UnaryReducer distanceVariance() {
        return Reducers.ofNumbers(DistanceCovariance::variance);
    }

    public static BinaryReducer distanceCovariance() {
        return Reducers.paired(Reducers.ofTwoNumeric(DistanceCovariance::covariance));
    }

    public static BinaryReducer distanceCorrelation() {
        return Reducers.paired(Reducers.ofTwoNumeric(DistanceCovariance::correlation));
    }

    // Reads in place: copying each of many sliding windows would cost more than adding it up.
    private static double total(ObservationCollection observations) {
        return Vectors.sum(0, observations.size(), (from, to) -> {
            double total = 0;
            for (int i = from; i < to; i++) total += observations.doubleAt(i);
            return total;
        });
    }
}
