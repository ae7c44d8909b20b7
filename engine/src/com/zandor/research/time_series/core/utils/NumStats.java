package com.zandor.research.time_series.core.utils;

/** What can be said of a series of numbers. */
public record NumStats(Stats stats, double min, double max, double mean, double std, double median) {}
