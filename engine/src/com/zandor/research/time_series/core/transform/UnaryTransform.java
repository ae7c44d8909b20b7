package com.zandor.research.time_series.core.transform;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.function.UnaryOperator;

/** Makes new observations from all those of a series or a segment. */
public record UnaryTransform(UnaryOperator<ObservationCollection> body) {
    public ObservationCollection apply(ObservationCollection observations) {
        return body.apply(observations);
    }
}
