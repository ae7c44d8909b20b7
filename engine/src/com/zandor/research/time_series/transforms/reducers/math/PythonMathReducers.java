package com.zandor.research.time_series.transforms.reducers.math;

import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.numerics.Convolution;
import com.zandor.research.time_series.numerics.OrderStatistics;
import com.zandor.research.time_series.transforms.reducers.Reducers;

/** Further reducers of numeric series. */
public final class PythonMathReducers {
    private PythonMathReducers() {}

    public static UnaryReducer min() {
        return Reducers.ofNumbers(OrderStatistics::min);
    }

    public static UnaryReducer max() {
        return Reducers.ofNumbers(OrderStatistics::max);
    }

    public static UnaryReducer autoCorrelation() {
        return Reducers.ofNumbers(Convolution::autoCorrelation);
    }

    public static BinaryReducer crossCorrelation() {
        return Reducers.ofTwoNumeric(Convolution::correlate);
    }
}
