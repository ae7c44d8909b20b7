package com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm;

import com.zandor.research.time_series.core.observation.Observation;

/** The cost of pairing an observation of one series with an observation of another. */
public interface IObjectDistanceCalculator {
    double distance(Observation left, Observation right);

    /**
     * What {@link #distance} gives for {@code left} with each of {@code rights}, asked in order. A function
     * in Python answers a run in one call (see {@code Runs}).
     */
    default double[] distanceAll(Observation left, Observation[] rights) {
        double[] distances = new double[rights.length];
        for (int i = 0; i < rights.length; i++) distances[i] = distance(left, rights[i]);
        return distances;
    }
}
