package com.zandor.research.time_series.core.functions;

/** A function of two values. */
public interface BinaryMapFunction {
    Object evaluate(Object first, Object second);
}
