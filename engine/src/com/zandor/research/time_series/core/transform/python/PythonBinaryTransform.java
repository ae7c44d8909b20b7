package com.zandor.research.time_series.core.transform.python;

import com.zandor.research.time_series.core.utils.PythonGate;

/** A transform of two series that is written in Python. */
public record PythonBinaryTransform(PythonBinaryTransformFunction function) {
    public PythonBinaryTransform {
        function = PythonGate.guard(function);
    }
}
