package com.zandor.research.time_series.ml.itemset_mining;

import com.zandor.research.time_series.core.utils.Values;
import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;
import java.util.Collection;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.stream.Collectors;

/** Distinct numbers, texts and truth values, in the order given. As in a series, 1 equals 1.0. */
public final class ItemSet {
    private final Map<Object, Object> itemsByKey = new LinkedHashMap<>();

    public ItemSet(Collection<?> items) {
        for (Object given : items) {
            Object item = Values.widen(given);
            if (!(item instanceof Long || item instanceof Double || item instanceof String
                        || item instanceof Boolean)) {
                throw new IllegalArgumentException(
                        "an item is a number, a text or a truth value, not " + item);
            }
            itemsByKey.putIfAbsent(Values.key(item), item);
        }
    }

    public List<Object> items() {
        return List.copyOf(itemsByKey.values());
    }

    Set<Object> keys() {
        return Collections.unmodifiableSet(itemsByKey.keySet());
    }

    void write(ModelWriter out) {
        out.list("items", itemsByKey.values(), item -> writeItem(out, item));
    }

    static ItemSet read(ModelReader in) {
        return new ItemSet(in.list("items", () -> readItem(in)));
    }

    private static void writeItem(ModelWriter out, Object item) {
        if (item instanceof Long integer) {
            out.text("type", "integer");
            out.integer("item", integer);
        } else if (item instanceof Double real) {
            out.text("type", "real");
            out.real("item", real);
        } else if (item instanceof String text) {
            out.text("type", "text");
            out.text("item", text);
        } else {
            out.text("type", item.toString());
        }
    }

    private static Object readItem(ModelReader in) {
        return switch (in.text("type")) {
            case "integer" -> in.integer("item");
            case "real" -> in.real("item");
            case "text" -> in.text("item");
            case "true" -> true;
            case "false" -> false;
            default -> throw new IllegalArgumentException("an item is of an unknown type");
        };
    }

    @Override
    public String toString() {
        return itemsByKey.values().stream().map(Values::text).collect(Collectors.joining(", ", "{", "}"));
    }
}
