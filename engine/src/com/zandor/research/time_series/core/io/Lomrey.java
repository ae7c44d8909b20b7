package com.zandor.research.time_series.core.io;

/** A source of observations that is read range by range. */
public interface Lomrey {
    /**
     * The observations from tick {@code start} to tick {@code end}, as an {@code Iterable} or an {@code
     * Iterator}.
     */
    Object read(long start, long end, boolean inclusiveBounds);

    /** For the reader's owner to call: a lazy series cannot know which read is its last. */
    void close();

    /** The first tick. */
    long start();

    /** The last tick; below the first if there is none. */
    long end();
}
