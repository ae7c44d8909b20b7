package com.zandor.research.time_series.core.core_transforms.duplicate;

import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.utils.Values;
import java.util.HashSet;
import java.util.Set;

/** Reducers that look for repeated values of any type. */
public final class DuplicateReducers {
    private DuplicateReducers() {}

    /** Whether {@code value} occurs more than once or, if it is null, whether any value does. */
    public static UnaryReducer hasDuplicate(Object value) {
        Object wanted = Values.key(value);
        return observations -> {
            Set<Object> seen = new HashSet<>();
            for (int i = 0; i < observations.size(); i++) {
                Object key = Values.key(observations.valueAt(i));
                if ((value == null || key.equals(wanted)) && !seen.add(key)) return true;
            }
            return false;
        };
    }
}
