package com.zandor.research.time_series.core.utils;

import com.zandor.research.time_series.core.observation.Observation;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** Observations as JSON records. NaN and the infinities are written as the bare words that pandas reads. */
final class Json {
    private final StringBuilder text = new StringBuilder();

    private Json() {}

    static String records(ObservationCollection observations) {
        Json json = new Json();
        json.array(observations);
        return json.text.toString();
    }

    private void value(Object value) {
        if (value == null || value instanceof Number || value instanceof Boolean) {
            text.append(value);
        } else if (value instanceof Observation observation) {
            text.append("{\"timestamp\":").append(observation.getTimeTick()).append(",\"value\":");
            value(observation.getValue());
            text.append('}');
        } else if (value instanceof Pair pair) {
            array(Arrays.asList(pair.left(), pair.right()));
        } else if (value instanceof Map<?, ?> map) {
            object(map);
        } else if (value instanceof Prediction prediction) {
            object(new TreeMap<>(Map.of("value", prediction.value(), "lower_bound", prediction.lowerBound(),
                    "upper_bound", prediction.upperBound(), "error", prediction.error())));
        } else {
            List<?> items = Values.items(value);
            if (items == null) {
                string(value.toString());
            } else {
                array(items);
            }
        }
    }

    private void array(Iterable<?> items) {
        text.append('[');
        String separator = "";
        for (Object item : items) {
            text.append(separator);
            value(item);
            separator = ",";
        }
        text.append(']');
    }

    private void object(Map<?, ?> members) {
        text.append('{');
        String separator = "";
        for (Map.Entry<?, ?> member : members.entrySet()) {
            text.append(separator);
            string(Values.text(member.getKey()));
            text.append(':');
            value(member.getValue());
            separator = ",";
        }
        text.append('}');
    }

    private void string(String string) {
        text.append('"');
        for (char c : string.toCharArray()) {
            if (c < ' ') {
                text.append(String.format("\\u%04x", (int) c));
            } else {
                text.append(c == '"' || c == '\\' ? "\\" : "").append(c);
            }
        }
        text.append('"');
    }
}
