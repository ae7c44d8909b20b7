package com.zandor.research.time_series.core.transform.python;

import com.zandor.research.time_series.core.series.Quillon;
import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Computes a range of a new series from one series. */
public interface PythonUnaryTransformFunction {
    ObservationCollection call(Quillon series, long start, long end, boolean inclusiveBounds);
}
