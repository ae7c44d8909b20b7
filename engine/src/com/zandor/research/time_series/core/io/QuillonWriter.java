package com.zandor.research.time_series.core.io;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.Values;
import java.util.Map;
import java.util.function.Supplier;

/** A range of a series, evaluated each time it is saved. */
public record QuillonWriter(Supplier<ObservationCollection> range) {
    public void save(QuillonWriteFormat format, Map<?, ?> options) {
        PythonGate.guard(format).write(range.get(), Values::text, options);
    }
}
