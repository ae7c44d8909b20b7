package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.functions.Interpolator;
import com.zandor.research.time_series.core.series.Quillon;
import java.util.function.IntFunction;

/** Static entry points for the Python side. */
public final class PythonConnector {
    private PythonConnector() {}

    // A whole column crosses in one call. Each kind has a name of its own, since JPype would find any of
    // these array types a match for any NumPy array.

    public static ObservationCollection ofDoubles(long[] ticks, double[] values) {
        return collect(ticks, i -> values[i]);
    }

    public static ObservationCollection ofLongs(long[] ticks, long[] values) {
        return collect(ticks, i -> values[i]);
    }

    public static ObservationCollection ofBooleans(long[] ticks, boolean[] values) {
        return collect(ticks, i -> values[i]);
    }

    public static ObservationCollection ofObjects(long[] ticks, Object[] values) {
        return collect(ticks, i -> values[i]);
    }

    public static Quillon resample(Quillon series, long period, Interpolator interpolator) {
        return series.resample(period, interpolator);
    }

    public static String saveQuillonAsJsonString(Quillon series, boolean inclusive) {
        return Json.records(series.materialize(inclusive));
    }

    private static ObservationCollection collect(long[] ticks, IntFunction<Object> valueAt) {
        TSBuilder builder = new TSBuilder(ticks.length);
        for (int i = 0; i < ticks.length; i++) builder.add(ticks[i], valueAt.apply(i));
        return builder.result();
    }
}
