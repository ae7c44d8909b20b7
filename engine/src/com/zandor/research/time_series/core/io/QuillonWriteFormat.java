package com.zandor.research.time_series.core.io;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.Map;

/** Writes one series somewhere. */
public interface QuillonWriteFormat {
    void write(ObservationCollection observations, UnaryMapFunction encodeValue, Map<?, ?> options);
}
