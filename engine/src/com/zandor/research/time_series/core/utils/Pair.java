package com.zandor.research.time_series.core.utils;

/** Two values; Python sees a tuple. */
public record Pair(Object left, Object right) {
    @Override
    public String toString() {
        return "(" + Values.text(left) + ", " + Values.text(right) + ")";
    }
}
