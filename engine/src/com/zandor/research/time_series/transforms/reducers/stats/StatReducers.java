package com.zandor.research.time_series.transforms.reducers.stats;

import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.numerics.LagRegressions;
import com.zandor.research.time_series.transforms.reducers.Reducers;
import java.util.function.IntUnaryOperator;

/** Reducers that test a hypothesis. */
public final class StatReducers {
    private StatReducers() {}

    /** With the cube root of the number of changes, rounded down, for the lag. */
    public static UnaryReducer adf(double threshold) {
        return rejectsUnitRoot(size -> (int) Math.cbrt(Math.max(size - 1, 0)), threshold);
    }

    /** True if the Dickey-Fuller statistic is below the threshold, and so false where there is none. */
    public static UnaryReducer adf(int lag, double threshold) {
        Checks.atLeast(0, lag, "lag");
        return rejectsUnitRoot(size -> lag, threshold);
    }

    public static BinaryReducer granger(int lag) {
        Checks.atLeast(1, lag, "lag");
        return Reducers.paired(Reducers.ofTwoNumeric((x, other) -> LagRegressions.granger(x, other, lag)));
    }

    private static UnaryReducer rejectsUnitRoot(IntUnaryOperator lagForSize, double threshold) {
        Checks.require(!Double.isNaN(threshold), "the p_value must not be NaN");
        return Reducers.ofNumbers(
                x -> LagRegressions.dickeyFuller(x, lagForSize.applyAsInt(x.length)) < threshold);
    }
}
