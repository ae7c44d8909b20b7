package com.zandor.research.time_series.forecasting.quillon;

/** The unit of the timestamps that train a model. Ticks have none of their own. */
public enum TimeUnits { Undefined }
