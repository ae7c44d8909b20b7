package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.functions.FilterFunction;
import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.transform.UnaryTransform;
import java.util.Arrays;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.StringJoiner;
import java.util.function.IntFunction;
import java.util.function.LongUnaryOperator;
import java.util.function.Predicate;
import java.util.function.UnaryOperator;
import java.util.stream.IntStream;

/** Observations in tick order: an immutable view on columns that other collections may share. */
public class ObservationCollection implements Iterable<Observation> {
    public static final ObservationCollection EMPTY =
            new ObservationCollection(new long[0], new Object[0], 0, 0, null);

    private final long[] ticks;
    private final Object[] values;
    private final int offset;
    private final int size;
    private final TRS trs;

    /** Takes the columns over: the ticks are in order, and nobody writes to either again. */
    ObservationCollection(long[] ticks, Object[] values, int offset, int size, TRS trs) {
        this.ticks = ticks;
        this.values = values;
        this.offset = offset;
        this.size = size;
        this.trs = trs;
    }

    ObservationCollection(ObservationCollection stored) {
        this(stored.ticks, stored.values, stored.offset, stored.size, stored.trs);
    }

    /** All the observations; among equal ticks, those of an earlier part come first. */
    public static ObservationCollection merge(List<ObservationCollection> parts) {
        List<ObservationCollection> filled = parts.stream().filter(part -> !part.isEmpty()).toList();
        if (filled.size() == 1) return filled.get(0);
        TSBuilder builder = new TSBuilder();
        for (ObservationCollection part : filled) {
            for (int i = 0; i < part.size(); i++) builder.add(part.tickAt(i), part.valueAt(i));
        }
        return builder.result(filled.isEmpty() ? null : filled.get(0).getTRS());
    }

    /** The collection whose fields hold the observations: this one, unless it computes them on first use. */
    ObservationCollection stored() {
        return this;
    }

    public final int size() {
        return stored().size;
    }

    public final boolean isEmpty() {
        return size() == 0;
    }

    /** Null if the ticks stand for no dates. */
    public final TRS getTRS() {
        return stored().trs;
    }

    public final long tickAt(int index) {
        ObservationCollection stored = stored();
        return stored.ticks[stored.offset + Objects.checkIndex(index, stored.size)];
    }

    public final Object valueAt(int index) {
        ObservationCollection stored = stored();
        return stored.values[stored.offset + Objects.checkIndex(index, stored.size)];
    }

    public final Observation get(int index) {
        return new Observation(tickAt(index), valueAt(index));
    }

    /** The value as a number; a truth value counts as 0 or 1. */
    public final double doubleAt(int index) {
        Object value = valueAt(index);
        if (value instanceof Double real) return real;
        if (value instanceof Number number) return number.doubleValue();
        if (value instanceof Boolean truth) return truth ? 1 : 0;
        throw new IllegalArgumentException(
                "the value at tick " + tickAt(index) + " is not a number: " + Values.text(value));
    }

    /** The values as numbers, in a fresh array. */
    public final double[] toDoubles() {
        double[] numbers = new double[size()];
        for (int i = 0; i < numbers.length; i++) numbers[i] = doubleAt(i);
        return numbers;
    }

    /** How many observations lie before the tick. */
    public final int countBefore(long tick) {
        int low = 0;
        int high = size();
        while (low < high) {
            int middle = (low + high) >>> 1;
            if (tickAt(middle) < tick) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    /** How many observations lie at or before the tick. */
    public final int countUpTo(long tick) {
        return tick == Long.MAX_VALUE ? size() : countBefore(tick + 1);
    }

    /** The observations at the positions from {@code from} up to, but without, {@code to}. */
    public final ObservationCollection slice(int from, int to) {
        Objects.checkFromToIndex(from, to, size());
        return view(from, to, getTRS());
    }

    /** The observations at the ticks from {@code start} to {@code end}, both included. */
    public final ObservationCollection between(long start, long end) {
        return slice(countBefore(start), countUpTo(end));
    }

    public final ObservationCollection withTRS(TRS reference) {
        return view(0, size(), reference);
    }

    /** The same ticks with the values that {@code rule} gives for their positions, asked in order. */
    public final ObservationCollection withValues(IntFunction<Object> rule) {
        ObservationCollection stored = stored();
        Object[] computed = new Object[stored.size];
        for (int i = 0; i < computed.length; i++) computed[i] = Values.widen(rule.apply(i));
        long[] same = stored.offset == 0
                ? stored.ticks
                : Arrays.copyOfRange(stored.ticks, stored.offset, stored.offset + stored.size);
        return new ObservationCollection(same, computed, 0, computed.length, stored.trs);
    }

    /** The same values, each at the tick that {@code rule} gives for its own. */
    public final ObservationCollection withTicks(LongUnaryOperator rule) {
        TSBuilder moved = new TSBuilder(size());
        for (int i = 0; i < size(); i++) moved.add(rule.applyAsLong(tickAt(i)), valueAt(i));
        return moved.result();
    }

    /** The observations whose values pass the test. */
    public final ObservationCollection select(Predicate<Object> keep) {
        TSBuilder kept = new TSBuilder();
        for (int i = 0; i < size(); i++) {
            if (keep.test(valueAt(i))) kept.add(tickAt(i), valueAt(i));
        }
        return kept.result(getTRS());
    }

    /** The observations at the positions where {@code keep} is true. */
    public final ObservationCollection select(boolean[] keep) {
        TSBuilder kept = new TSBuilder();
        for (int i = 0; i < size(); i++) {
            if (keep[i]) kept.add(tickAt(i), valueAt(i));
        }
        return kept.result(getTRS());
    }

    // For collections whose values are segments

    public final ObservationCollection addSegmentAnnotation(String key, UnaryReducer reducer) {
        return Segments.annotate(this, key, reducer);
    }

    public final ObservationCollection transformSegments(UnaryTransform transform) {
        return transformSegments(transform, Map.of());
    }

    public final ObservationCollection transformSegments(UnaryTransform transform, Map<?, ?> annotations) {
        return Segments.transform(this, transform, annotations);
    }

    public final ObservationCollection filter(FilterFunction filter) {
        UnaryOperator<ObservationCollection> sift = Values.selection(filter);
        return new Deferred(() -> sift.apply(this));
    }

    public final ObservationCollection mapSegments(BinaryMapFunction function) {
        BinaryMapFunction guarded = PythonGate.guard(function);
        return new Deferred(() -> Segments.map(this, guarded));
    }

    public final Map<Object, ObservationCollection> flatten() {
        return Segments.flatten(this, this::tickAt);
    }

    public final Map<Object, ObservationCollection> flatten(UnaryMapFunction key) {
        UnaryMapFunction guarded = PythonGate.guard(key);
        return Segments.flatten(this, i -> guarded.evaluate(valueAt(i)));
    }

    @Override
    public final Iterator<Observation> iterator() {
        return IntStream.range(0, size()).mapToObj(this::get).iterator();
    }

    @Override
    public String toString() {
        StringJoiner text = new StringJoiner(",", "[", "]");
        for (int i = 0; i < size(); i++)
            text.add("(" + stamp(tickAt(i)) + "," + Values.text(valueAt(i)) + ")");
        return text.toString();
    }

    final Object stamp(long tick) {
        return getTRS() == null ? tick : getTRS().timeOf(tick);
    }

    private ObservationCollection view(int from, int to, TRS reference) {
        ObservationCollection stored = stored();
        return new ObservationCollection(
                stored.ticks, stored.values, stored.offset + from, to - from, reference);
    }
}
