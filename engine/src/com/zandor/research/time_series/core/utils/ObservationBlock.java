package com.zandor.research.time_series.core.utils;

import java.util.ArrayList;
import java.util.List;
import java.util.Objects;

/**
 * The observations at evenly spaced positions of a collection, read in one call, since each call from Python
 * costs microseconds. An array of primitives crosses whole while an array of objects crosses element by
 * element, so the values come in columns by kind: numbers, truth values and texts in arrays of their own, and
 * only the values of other kinds as objects.
 */
public final class ObservationBlock {
    /** The kind of each value, which says which column holds it. */
    public static final byte OTHER = 0, NULL = 1, DOUBLE = 2, LONG = 3, BOOLEAN = 4, TEXT = 5;

    private final long[] ticks;
    private final byte[] kinds;
    private final double[] doubles;
    private final long[] longs;
    private final StringBuilder texts = new StringBuilder();
    private final List<Integer> textLengths = new ArrayList<>();
    private final List<Object> others = new ArrayList<>();

    private ObservationBlock(int count) {
        ticks = new long[count];
        kinds = new byte[count];
        doubles = new double[count];
        longs = new long[count];
    }

    /** The observations at {@code first}, {@code first + step}, ...: {@code count} of them, all in range. */
    public static ObservationBlock read(ObservationCollection collection, int first, int step, int count) {
        if (count < 0) throw new IllegalArgumentException("a block cannot hold " + count + " observations");
        if (count > 0) {
            Objects.checkIndex(first, collection.size());
            Objects.checkIndex(Math.addExact(first, Math.multiplyExact(step, count - 1)), collection.size());
        }
        ObservationBlock block = new ObservationBlock(count);
        for (int i = 0, position = first; i < count; i++, position += step) {
            block.put(i, collection.tickAt(position), collection.valueAt(position));
        }
        return block;
    }

    private void put(int i, long tick, Object value) {
        ticks[i] = tick;
        if (value == null) {
            kinds[i] = NULL;
        } else if (value instanceof Double real) {
            kinds[i] = DOUBLE;
            doubles[i] = real;
        } else if (value instanceof Long integer) {
            kinds[i] = LONG;
            longs[i] = integer;
        } else if (value instanceof Boolean truth) {
            kinds[i] = BOOLEAN;
            longs[i] = truth ? 1 : 0;
        } else if (!(value instanceof String text && putText(i, text))) {
            kinds[i] = OTHER;
            others.add(value);
        }
    }

    /**
     * Whether the text went into the column of texts; otherwise nothing is written. A text that holds half of
     * a surrogate pair alone could pair up with a half of its neighbours', and shift every later cut, so it
     * crosses on its own, among the other values, and fails only where it is read.
     */
    private boolean putText(int i, String text) {
        int length = Texts.pythonLength(text);
        if (length < 0) return false;
        kinds[i] = TEXT;
        texts.append(text);
        textLengths.add(length);
        return true;
    }

    public long[] ticks() {
        return ticks;
    }

    public byte[] kinds() {
        return kinds;
    }

    /** The value where the kind is {@link #DOUBLE}, else 0. */
    public double[] doubles() {
        return doubles;
    }

    /** The value where the kind is {@link #LONG}, 1 or 0 where it is {@link #BOOLEAN}, else 0. */
    public long[] longs() {
        return longs;
    }

    /** The texts one after another, and how many code points each has. */
    public String texts() {
        return texts.toString();
    }

    public int[] textLengths() {
        return textLengths.stream().mapToInt(Integer::intValue).toArray();
    }

    /** The values of the kind {@link #OTHER}, in order. */
    public Object[] others() {
        return others.toArray();
    }
}
