package com.zandor.research.time_series.core.transform.python;

/** A transform of one series that is written in Python. */
public record PythonUnaryTransform(PythonUnaryTransformFunction function) {}
