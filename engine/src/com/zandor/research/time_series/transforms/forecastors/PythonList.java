package com.zandor.research.time_series.transforms.forecastors;

import java.util.Arrays;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/** Reads what Python's {@code str} makes of a list of numbers. */
final class PythonList {
    private static final Pattern NUMPY_SCALAR = Pattern.compile("np\\.(?:u?int|float)\\d+\\((.*)\\)");
    // Java's own parsers would also take "1f", "0x1p3" and the digits of other scripts.
    private static final Pattern INTEGER = Pattern.compile("-?\\d+");
    private static final Pattern REAL = Pattern.compile("-?\\d+(?:\\.\\d*)?(?:e[-+]?\\d+)?");

    private PythonList() {}

    static long[] timestamps(String list) {
        return elements(list).mapToLong(PythonList::timestamp).toArray();
    }

    static double[] values(String list) {
        return elements(list).mapToDouble(PythonList::value).toArray();
    }

    private static long timestamp(String element) {
        if (!INTEGER.matcher(element).matches()) throw refusal(element, "an integer timestamp");
        try {
            return Long.parseLong(element);
        } catch (NumberFormatException overflow) {
            throw refusal(element, "a timestamp of 64 bits");
        }
    }

    private static double value(String element) {
        if (!REAL.matcher(element).matches()) throw refusal(element, "a finite number");
        return Double.parseDouble(element);
    }

    private static Stream<String> elements(String list) {
        if (!list.startsWith("[") || !list.endsWith("]")) throw refusal(list, "a list");
        String inside = list.substring(1, list.length() - 1);
        return inside.isEmpty() ? Stream.empty()
                                : Arrays.stream(inside.split(", ", -1)).map(PythonList::bare);
    }

    private static String bare(String element) {
        if (element.equals("True") || element.equals("np.True_")) return "1";
        if (element.equals("False") || element.equals("np.False_")) return "0";
        Matcher scalar = NUMPY_SCALAR.matcher(element);
        return scalar.matches() ? scalar.group(1) : element;
    }

    private static IllegalArgumentException refusal(String text, String expected) {
        return new IllegalArgumentException(String.format("expected %s, not \"%.60s\"", expected, text));
    }
}
