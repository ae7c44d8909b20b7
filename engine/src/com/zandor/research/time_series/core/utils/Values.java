package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.functions.FilterFunction;
import com.zandor.research.time_series.core.observation.Observation;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Predicate;
import java.util.function.UnaryOperator;
import java.util.stream.Collectors;

/** What equality, truth and text mean for the values of a series. */
public final class Values {
    private static final Object NULL_KEY = new Object();
    private static final String ONE_VERDICT_EACH = "the filter must give one answer for each value";

    private Values() {}

    /** Holds every number as a Long or a Double; NumPy's narrow scalars can arrive as other boxes. */
    public static Object widen(Object value) {
        if (value instanceof Float number) return number.doubleValue();
        if (value instanceof Integer || value instanceof Short || value instanceof Byte) {
            return ((Number) value).longValue();
        }
        return value;
    }

    /** 1 equals 1.0 and NaN equals NaN, also inside lists, pairs and maps. */
    public static boolean equal(Object a, Object b) {
        return key(a).equals(key(b));
    }

    /** A stand-in, never null, whose {@code equals} and {@code hashCode} follow {@link #equal}. */
    public static Object key(Object value) {
        if (value == null) return NULL_KEY;
        if (value instanceof Number) return numberKey(widen(value));
        if (value instanceof String || value instanceof Boolean) return value;
        if (value instanceof Pair pair) return new Pair(key(pair.left()), key(pair.right()));
        if (value instanceof Map<?, ?> map) {
            Map<Object, Object> keys = new HashMap<>();
            map.forEach((name, item) -> keys.put(key(name), key(item)));
            return keys;
        }
        List<?> items = items(value);
        return items == null ? value : items.stream().map(Values::key).toList();
    }

    // A whole Double becomes a Long, not the reverse: a double cannot tell longs beyond 2^53 apart.
    private static Object numberKey(Object number) {
        if (number instanceof Double real && real == Math.rint(real) && real >= -0x1p63 && real < 0x1p63) {
            return real.longValue();
        }
        return number;
    }

    /** Truth as Python has it: null, zero and whatever is empty are false. */
    public static boolean isTrue(Object value) {
        if (value instanceof Boolean truth) return truth;
        if (value instanceof Number number) return number.doubleValue() != 0;
        if (value instanceof String text) return !text.isEmpty();
        if (value instanceof Map<?, ?> map) return !map.isEmpty();
        List<?> items = items(value);
        return items == null ? value != null : !items.isEmpty();
    }

    /** The filter with its answers read by {@link #isTrue}. */
    public static Predicate<Object> predicate(FilterFunction filter) {
        FilterFunction guarded = PythonGate.guard(Checks.given(filter, "filter"));
        return value -> isTrue(guarded.evaluate(value));
    }

    /**
     * The step that keeps the observations whose values pass {@code filter}, asked for runs of values, with
     * its answers read as {@link #predicate} reads them.
     */
    public static UnaryOperator<ObservationCollection> selection(FilterFunction filter) {
        FilterFunction guarded = PythonGate.guard(Checks.given(filter, "filter"));
        Runs runs = new Runs();
        return part -> {
            boolean[] keep = new boolean[part.size()];
            runs.cover(keep.length, (from, length) -> {
                Object[] run = new Object[length];
                for (int i = 0; i < length; i++) run[i] = part.valueAt(from + i);
                verdicts(guarded.evaluateAll(Runs.numbers(run)), length, ONE_VERDICT_EACH, keep, from);
            });
            return part.select(keep);
        };
    }

    /**
     * Reads the {@code length} answers to a run of tests into {@code truths} from {@code at} on: a {@code
     * boolean[]} as it is, other answers by {@link #isTrue}; {@code what} says what must hold.
     */
    public static void verdicts(Object answer, int length, String what, boolean[] truths, int at) {
        if (answer instanceof boolean[] given && given.length == length) {
            System.arraycopy(given, 0, truths, at, length);
            return;
        }
        Object[] answers = Runs.answers(answer, length, what);
        for (int i = 0; i < length; i++) truths[at + i] = isTrue(answers[i]);
    }

    /** The items of a list, a vector or a collection of observations; null for any other value. */
    public static List<?> items(Object value) {
        if (value instanceof List<?> list) return list;
        if (value instanceof Collection<?> collection) return new ArrayList<>(collection);
        if (value instanceof double[] vector) return Arrays.stream(vector).boxed().toList();
        if (value instanceof long[] vector) return Arrays.stream(vector).boxed().toList();
        if (value instanceof ObservationCollection observations) {
            List<Observation> items = new ArrayList<>(observations.size());
            observations.forEach(items::add);
            return items;
        }
        return null;
    }

    /** Like {@code String.valueOf}, but shows the items of a vector. */
    public static String text(Object value) {
        if (value instanceof List || value instanceof double[] || value instanceof long[]) {
            return items(value).stream().map(Values::text).collect(Collectors.joining(", ", "[", "]"));
        }
        return String.valueOf(value);
    }
}
