package com.zandor.research.time_series.storage;

import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.function.Function;
import java.util.function.Supplier;

/**
 * Reads the fields that {@link ModelWriter} wrote, in the same order. The text may come from anyone: it
 * names no class, nothing is allocated on its word, and only the one form that the writer gives each value
 * is accepted, so that a text that reads is one that the writer could have written.
 */
public final class ModelReader {
    /**
     * The largest count that a stored model may hold, and so the largest that a model may reach. Up to it the
     * count and its successor are distinct doubles, as the models' running means need; reaching it would take
     * an observation a microsecond for centuries.
     */
    public static final long MAX_COUNT = 1L << 53;

    private final String fields;
    private int next;

    private ModelReader(String fields) {
        this.fields = fields;
    }

    /** The model that {@code model} builds from all of the text's fields. */
    public static <T> T read(String kind, String text, Function<ModelReader, T> model) {
        ModelReader in = new ModelReader(Envelope.open(kind, text));
        try {
            T result = model.apply(in);
            require(in.next == in.fields.length(), "it has surplus fields");
            return result;
        } catch (IllegalArgumentException fault) {
            throw new IllegalArgumentException(
                    "the stored " + kind + " is malformed: " + fault.getMessage(), fault);
        }
    }

    /** A whole number in decimal digits, with a minus sign if negative: no plus sign, no leading zero. */
    public long integer(String name) {
        String digits = field(name);
        long value;
        try {
            value = Long.parseLong(digits);
        } catch (NumberFormatException notANumber) {
            throw new IllegalArgumentException(name + " is not an integer");
        }
        // Also refuses the digits of other scripts, which Java reads as their values.
        require(Long.toString(value).equals(digits), name + " is not an integer");
        return value;
    }

    /** A number of things, which later updates can go on adding to without overflowing. */
    public long count(String name) {
        long count = integer(name);
        require(count >= 0, name + " is a negative count");
        require(count <= MAX_COUNT, name + " is a count beyond " + MAX_COUNT);
        return count;
    }

    /** The sixteen lower-case hexadecimal digits of the number's bits. */
    public double real(String name) {
        String bits = field(name);
        require(bits.length() == 16 && isHex(bits), name + " is not a number");
        return Double.longBitsToDouble(HexFormat.fromHexDigitsToLong(bits));
    }

    /**
     * A text in which exactly the units that the writer escapes are escaped. A surrogate may stand alone, as
     * it may in any Java text: the escapes are of units, not of characters, so it has one form too.
     */
    public String text(String name) {
        String escaped = field(name);
        StringBuilder value = new StringBuilder();
        for (int i = 0; i < escaped.length(); i++) {
            char unit = escaped.charAt(i);
            if (!ModelWriter.isPlain(unit)) {
                require(unit == '%' && i + 4 < escaped.length() && isHex(escaped.substring(i + 1, i + 5)),
                        "a text is badly escaped");
                unit = (char) HexFormat.fromHexDigits(escaped, i + 1, i + 5);
                require(!ModelWriter.isPlain(unit), "a text is badly escaped");
                i += 4;
            }
            value.append(unit);
        }
        return value.toString();
    }

    /** Each element takes a line at least, so a false count runs out of text, not of memory. */
    public <T> List<T> list(String name, Supplier<T> element) {
        long count = count(name);
        List<T> elements = new ArrayList<>();
        while (elements.size() < count) elements.add(element.get());
        return List.copyOf(elements);
    }

    /** Lines end in a line feed alone: a carriage return before it belongs to the value, and spoils it. */
    private String field(String name) {
        int end = fields.indexOf('\n', next);
        String line = end < 0 ? "" : fields.substring(next, end);
        require(line.startsWith(name + " "), "the field " + name + " is missing");
        next = end + 1;
        return line.substring(name.length() + 1);
    }

    private static boolean isHex(String digits) {
        return digits.chars().allMatch(c -> c >= '0' && c <= '9' || c >= 'a' && c <= 'f');
    }

    private static void require(boolean condition, String fault) {
        if (!condition) throw new IllegalArgumentException(fault);
    }
}
