package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.observation.Observation;
import java.util.Arrays;
import java.util.Map;

/**
 * Which of Java's texts Python can hold. A Java text is a run of UTF-16 units, and may hold half of a
 * surrogate pair alone, or a low half before a high one; Python text never does.
 */
public final class Texts {
    private Texts() {}

    /**
     * How many characters Python counts in a text: one for each code point, where Java counts UTF-16 units.
     * -1 if the text holds half of a surrogate pair without the other half after it.
     */
    public static int pythonLength(String text) {
        int count = 0;
        for (int i = 0, length = text.length(); i < length; i++, count++) {
            char unit = text.charAt(i);
            if (Character.isHighSurrogate(unit) && i + 1 < length
                    && Character.isLowSurrogate(text.charAt(i + 1))) {
                i++;
            } else if (Character.isSurrogate(unit)) {
                return -1;
            }
        }
        return count;
    }

    /**
     * The first text that Python cannot hold in a value, or anywhere inside it: in a pair, the keys and items
     * of a map, the items of a collection, an observation's value. Null if there is none. Arrays of numbers
     * hold no text, and are not looked at.
     */
    public static String firstUnholdable(Object value) {
        if (value instanceof String text) return pythonLength(text) < 0 ? text : null;
        if (value instanceof Observation observation) return firstUnholdable(observation.getValue());
        if (value instanceof Pair pair) return first(Arrays.asList(pair.left(), pair.right()));
        if (value instanceof Map<?, ?> map) {
            String found = first(map.keySet());
            return found != null ? found : first(map.values());
        }
        return value instanceof Iterable<?> items ? first(items) : null;
    }

    private static String first(Iterable<?> values) {
        for (Object value : values) {
            String found = firstUnholdable(value);
            if (found != null) return found;
        }
        return null;
    }
}
