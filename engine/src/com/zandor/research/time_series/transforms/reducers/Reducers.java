package com.zandor.research.time_series.transforms.reducers;

import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import java.util.function.BiFunction;
import java.util.function.Function;

/** What the reducer factories share: making reducers of functions of numbers, and pairing. */
public final class Reducers {
    private Reducers() {}

    public static UnaryReducer ofNumbers(Function<double[], Object> statistic) {
        return observations -> statistic.apply(observations.toDoubles());
    }

    public static BinaryReducer ofTwoNumeric(BiFunction<double[], double[], Object> statistic) {
        return (left, right) -> statistic.apply(left.toDoubles(), right.toDoubles());
    }

    /** For a reducer that pairs observations by position. */
    public static BinaryReducer paired(BinaryReducer reducer) {
        return (left, right) -> {
            if (left.size() != right.size()) {
                throw new IllegalArgumentException("the two series must have the same length, not "
                        + left.size() + " and " + right.size());
            }
            return reducer.reduce(left, right);
        };
    }
}
