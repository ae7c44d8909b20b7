package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Computes each value from the observation in its place. */
final class Mapped extends SameTicks {
    interface Rule {
        Object valueAt(ObservationCollection observations, int position);
    }

    private final Rule rule;

    Mapped(Source input, Rule rule) {
        super(input);
        this.rule = rule;
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(query);
        return part.withValues(i -> rule.valueAt(part, i));
    }
}
