package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.observation.Observation;
import java.util.Arrays;
import java.util.Comparator;
import java.util.stream.IntStream;

/** Collects observations in any order. Its results are in tick order, and equal ticks keep theirs. */
public final class TSBuilder {
    private long[] ticks;
    private Object[] values;
    private int size;
    private boolean ordered = true;

    public TSBuilder() {
        this(0);
    }

    /** For as many observations as are expected, so that the columns need not grow. */
    public TSBuilder(int capacity) {
        ticks = new long[capacity];
        values = new Object[capacity];
    }

    public void add(Observation observation) {
        add(observation.getTimeTick(), observation.getValue());
    }

    public void add(long tick, Object value) {
        if (size == ticks.length) {
            int capacity = Math.addExact(size, size / 2 + 4);
            ticks = Arrays.copyOf(ticks, capacity);
            values = Arrays.copyOf(values, capacity);
        }
        ordered &= size == 0 || ticks[size - 1] <= tick;
        ticks[size] = tick;
        values[size++] = Values.widen(value);
    }

    public int size() {
        return size;
    }

    public boolean isEmpty() {
        return size == 0;
    }

    public void clear() {
        // Earlier results share the old columns.
        ticks = new long[0];
        values = new Object[0];
        size = 0;
        ordered = true;
    }

    public ObservationCollection result() {
        return result(null);
    }

    public ObservationCollection result(TRS trs) {
        // Sharing is safe: later additions write only beyond the result's end.
        if (ordered) return new ObservationCollection(ticks, values, 0, size, trs);
        Integer[] order = IntStream.range(0, size).boxed().toArray(Integer[] ::new);
        Arrays.sort(order, Comparator.comparingLong(i -> ticks[i]));
        TSBuilder sorted = new TSBuilder(size);
        for (int i : order) sorted.add(ticks[i], values[i]);
        return sorted.result(trs);
    }
}
