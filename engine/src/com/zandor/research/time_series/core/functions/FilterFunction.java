package com.zandor.research.time_series.core.functions;

/** A test of one value. */
public interface FilterFunction {
    /**
     * Any value serves as the answer, since Python's may be NumPy's bool: read it with {@code
     * Values.isTrue}.
     */
    Object evaluate(Object value);
}
