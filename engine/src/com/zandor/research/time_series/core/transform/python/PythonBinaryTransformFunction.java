package com.zandor.research.time_series.core.transform.python;

import com.zandor.research.time_series.core.series.Quillon;
import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Computes a range of a new series from two series. */
public interface PythonBinaryTransformFunction {
    ObservationCollection call(Quillon left, Quillon right, long start, long end, boolean inclusiveBounds);
}
