package com.zandor.research.time_series.streaming.io;

/** A stream of several series: each message may hold a pair of a key and an observation. */
public interface StreamMultiLomrey extends StreamLomrey {}
