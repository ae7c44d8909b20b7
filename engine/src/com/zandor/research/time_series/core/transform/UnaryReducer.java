package com.zandor.research.time_series.core.transform;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Reduces a series, or each segment of a series of segments, to one value. */
public interface UnaryReducer {
    Object reduce(ObservationCollection observations);
}
