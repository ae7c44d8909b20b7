package com.zandor.research.time_series.core.series;

import java.util.Optional;

/** An operation that changes values only, and so answers questions about ticks without computing any. */
abstract class SameTicks extends Source {
    final Source input;

    SameTicks(Source input) {
        this.input = input;
    }

    @Override
    final Optional<Extent> findExtent() {
        return input.extent();
    }

    @Override
    final long countBefore(long tick) {
        return input.countBefore(tick);
    }
}
