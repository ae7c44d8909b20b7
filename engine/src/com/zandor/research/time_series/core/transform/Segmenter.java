package com.zandor.research.time_series.core.transform;

import com.zandor.research.time_series.core.utils.ObservationCollection;

/** Cuts all the observations of a series into segments, which are the values of its result. */
public interface Segmenter {
    ObservationCollection segment(ObservationCollection observations);
}
