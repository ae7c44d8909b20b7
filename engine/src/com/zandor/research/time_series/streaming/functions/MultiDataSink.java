package com.zandor.research.time_series.streaming.functions;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Map;

/** Receives the observations of a stream of several series, by key. */
public interface MultiDataSink {
    void dump(Map<?, ObservationCollection> series);
}
