package com.zandor.research.time_series.core.transform.python;

/** A transform of two series that is written in Python. */
public record PythonBinaryTransform(PythonBinaryTransformFunction function) {}
