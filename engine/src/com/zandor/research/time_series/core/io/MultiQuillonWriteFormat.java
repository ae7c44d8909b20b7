package com.zandor.research.time_series.core.io;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Map;

/** Writes several series, each under its key, somewhere. */
public interface MultiQuillonWriteFormat {
    void write(Map<?, ObservationCollection> series, UnaryMapFunction encodeKey, UnaryMapFunction encodeValue,
            Map<?, ?> options);
}
