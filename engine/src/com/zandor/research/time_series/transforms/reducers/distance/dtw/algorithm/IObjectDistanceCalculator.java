package com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm;

import com.zandor.research.time_series.core.observation.Observation;

/** The cost of pairing an observation of one series with an observation of another. */
public interface IObjectDistanceCalculator {
    double distance(Observation left, Observation right);
}
