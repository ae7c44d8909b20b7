package com.zandor.research.time_series.streaming.io;

import java.util.List;
import java.util.Optional;

/** A stream of messages, each of which may hold an observation. */
public interface StreamLomrey {
    /** What the message holds; empty if it cannot be parsed. */
    Optional<?> parse(Object message);

    /** What the latest messages hold, in the order of their arrival. */
    List<?> read();

    boolean isFinite();

    boolean isFinished();
}
