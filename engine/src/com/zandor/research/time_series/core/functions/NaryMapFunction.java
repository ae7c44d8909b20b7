package com.zandor.research.time_series.core.functions;

/** A function of several values, which it gets as one. */
public interface NaryMapFunction {
    Object evaluate(Object values);
}
