package com.zandor.research.time_series.storage;

import java.util.ArrayList;
import java.util.HexFormat;
import java.util.Iterator;
import java.util.List;
import java.util.function.Function;
import java.util.function.Supplier;

/**
 * Reads the fields that {@link ModelWriter} wrote, in the same order. The text may come from anyone: it
 * names no class, and nothing is allocated on its word.
 */
public final class ModelReader {
    private final Iterator<String> lines;

    private ModelReader(String fields) {
        lines = fields.lines().iterator();
    }

    /** The model that {@code model} builds from all of the text's fields. */
    public static <T> T read(String kind, String text, Function<ModelReader, T> model) {
        ModelReader in = new ModelReader(Envelope.open(kind, text));
        try {
            T result = model.apply(in);
            require(!in.lines.hasNext(), "it has surplus fields");
            return result;
        } catch (IllegalArgumentException fault) {
            throw new IllegalArgumentException(
                    "the stored " + kind + " is malformed: " + fault.getMessage(), fault);
        }
    }

    public long integer(String name) {
        return Long.parseLong(field(name));
    }

    public double real(String name) {
        String bits = field(name);
        require(bits.length() == 16, name + " is not a number");
        return Double.longBitsToDouble(HexFormat.fromHexDigitsToLong(bits));
    }

    public String text(String name) {
        String escaped = field(name);
        StringBuilder value = new StringBuilder();
        for (int i = 0; i < escaped.length(); i++) {
            char unit = escaped.charAt(i);
            if (!ModelWriter.isPlain(unit)) {
                require(unit == '%' && i + 4 < escaped.length(), "a text is badly escaped");
                unit = (char) HexFormat.fromHexDigits(escaped, i + 1, i + 5);
                i += 4;
            }
            value.append(unit);
        }
        return value.toString();
    }

    /** Each element takes a line at least, so a false count runs out of text, not of memory. */
    public <T> List<T> list(String name, Supplier<T> element) {
        long count = integer(name);
        require(count >= 0, "the number of " + name + " is negative");
        List<T> elements = new ArrayList<>();
        while (elements.size() < count) elements.add(element.get());
        return List.copyOf(elements);
    }

    private String field(String name) {
        String line = lines.hasNext() ? lines.next() : "";
        require(line.startsWith(name + " "), "the field " + name + " is missing");
        return line.substring(name.length() + 1);
    }

    private static void require(boolean condition, String fault) {
        if (!condition) throw new IllegalArgumentException(fault);
    }
}
