package com.zandor.research.time_series.core.transform.python;

import com.zandor.research.time_series.core.utils.PythonGate;

/** A transform of one series that is written in Python. */
public record PythonUnaryTransform(PythonUnaryTransformFunction function) {
    public PythonUnaryTransform {
        function = PythonGate.guard(function);
    }
}
