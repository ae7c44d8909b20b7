package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.observation.Observation;

/** Refusals of bad arguments, worded for Python's users. */
public final class Checks {
    private Checks() {}

    public static void require(boolean condition, String message) {
        if (!condition) throw new IllegalArgumentException(message);
    }

    public static <T> T given(T argument, String name) {
        require(argument != null, "the " + name + " must not be None");
        return argument;
    }

    public static void atLeast(long minimum, long argument, String name) {
        require(argument >= minimum, "the " + name + " must be at least " + minimum + ", not " + argument);
    }

    /** What a user's code gave where an observation is due. */
    public static Observation observation(Object result, String giver) {
        if (result instanceof Observation observation) return observation;
        throw new IllegalArgumentException(giver + " must give observations, not " + Values.text(result));
    }
}
