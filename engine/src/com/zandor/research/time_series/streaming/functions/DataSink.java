package com.zandor.research.time_series.streaming.functions;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Receives the observations of a stream. */
public interface DataSink {
    void dump(ObservationCollection observations);
}
