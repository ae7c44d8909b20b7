package com.zandor.research.time_series.storage;

import java.util.Collection;
import java.util.HexFormat;
import java.util.function.Consumer;

/** Writes the fields of a model as the text that {@link ModelReader} reads. */
public final class ModelWriter {
    private final StringBuilder fields = new StringBuilder();

    private ModelWriter() {}

    /** The stored form of what {@code model} writes. */
    public static String write(String kind, Consumer<ModelWriter> model) {
        ModelWriter out = new ModelWriter();
        model.accept(out);
        return Envelope.seal(kind, out.fields);
    }

    public void integer(String name, long value) {
        field(name, Long.toString(value));
    }

    /** Writes the number's bits, so that it comes back exactly. */
    public void real(String name, double value) {
        field(name, HexFormat.of().toHexDigits(Double.doubleToRawLongBits(value)));
    }

    /** Escapes all but printable ASCII as a percent sign and the four hex digits of a UTF-16 unit. */
    public void text(String name, String value) {
        StringBuilder escaped = new StringBuilder();
        for (char unit : value.toCharArray()) {
            if (isPlain(unit)) {
                escaped.append(unit);
            } else {
                escaped.append('%').append(HexFormat.of().toHexDigits(unit));
            }
        }
        field(name, escaped);
    }

    public <T> void list(String name, Collection<T> elements, Consumer<T> element) {
        integer(name, elements.size());
        elements.forEach(element);
    }

    static boolean isPlain(char unit) {
        return unit >= ' ' && unit <= '~' && unit != '%';
    }

    private void field(String name, CharSequence value) {
        fields.append(name).append(' ').append(value).append('\n');
    }
}
