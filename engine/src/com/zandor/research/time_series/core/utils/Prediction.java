package com.zandor.research.time_series.core.utils;

/** A forecast value, the bounds around it and its standard error. */
public record Prediction(double value, double lowerBound, double upperBound, double error) {}
