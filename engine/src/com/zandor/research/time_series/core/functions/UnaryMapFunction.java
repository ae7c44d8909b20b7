package com.zandor.research.time_series.core.functions;

/** A function of one value. */
public interface UnaryMapFunction {
    Object evaluate(Object value);
}
