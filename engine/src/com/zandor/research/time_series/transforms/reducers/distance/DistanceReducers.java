package com.zandor.research.time_series.transforms.reducers.distance;

import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.numerics.Convolution;
import com.zandor.research.time_series.transforms.reducers.Reducers;
import com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm.EditDistance;
import com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm.EqualValues;
import com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm.IMatcher;
import com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm.Band;
import com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm.IObjectDistanceCalculator;
import com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm.Warping;

/** Reducers that measure how far apart two series are. */
public final class DistanceReducers {
    private DistanceReducers() {}

    public static BinaryReducer dl() {
        return dl(new EqualValues());
    }

    public static BinaryReducer dl(IMatcher given) {
        IMatcher matcher = PythonGate.guard(given);
        Runs runs = new Runs();
        return (left, right) -> EditDistance.between(left, right, matcher, runs);
    }

    public static BinaryReducer jaroWinkler() {
        return JaroWinkler::distance;
    }

    public static BinaryReducer sbd() {
        return Reducers.ofTwoNumeric(Convolution::shapeBasedDistance);
    }

    public static BinaryReducer nonTimewarpedDtw(IObjectDistanceCalculator given) {
        IObjectDistanceCalculator cost = PythonGate.guard(given);
        return Reducers.paired((left, right) -> Warping.diagonal(left, right, cost));
    }

    public static BinaryReducer nonConstraintDtw(IObjectDistanceCalculator cost) {
        return warping(cost, Band.whole());
    }

    public static BinaryReducer sakoeChibaDtw(IObjectDistanceCalculator cost, int constraint) {
        Checks.atLeast(0, constraint, "constraint");
        return warping(cost, Band.sakoeChiba(constraint));
    }

    /**
     * The offset moves the parallelogram's side corners from the middle, in percent of the way to the ends.
     */
    public static BinaryReducer itakuraParallelogramDtw(
            IObjectDistanceCalculator cost, double constraint, double centerOffsetPercentage) {
        Checks.require(constraint >= 0, "the constraint must be at least 0, not " + constraint);
        Checks.require(Math.abs(centerOffsetPercentage) < 100,
                "the center_offset_percentage must be between -100 and 100, not " + centerOffsetPercentage);
        return warping(cost, Band.itakura(constraint, 0.5 + centerOffsetPercentage / 200));
    }

    private static BinaryReducer warping(IObjectDistanceCalculator given, Band band) {
        IObjectDistanceCalculator cost = PythonGate.guard(given);
        Runs runs = new Runs();
        return (left, right) -> Warping.cheapestPath(left, right, cost, band, runs);
    }
}
