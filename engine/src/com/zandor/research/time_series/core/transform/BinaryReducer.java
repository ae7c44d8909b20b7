package com.zandor.research.time_series.core.transform;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Reduces two series, or each pair of their segments, to one value. */
public interface BinaryReducer {
    Object reduce(ObservationCollection left, ObservationCollection right);
}
