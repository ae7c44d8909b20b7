package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Ticks;
import java.util.Optional;

/**
 * One observation every {@code period} ticks, counted from the first. Of a repeated tick it keeps the last.
 */
final class Resampled extends Source {
    private final Source input;
    private final long period;
    private final Filler filler;

    Resampled(Source input, long period, Filler filler) {
        this.input = input;
        this.period = period;
        this.filler = filler;
    }

    @Override
    ObservationCollection read(Query query) {
        if (query.isAll()) {
            ObservationCollection all = input.read(query);
            return sample(all, grid(query, Extent.of(all)));
        }
        ObservationCollection grid = grid(query, input.extent());
        return Extent.of(grid)
                .map(span -> sample(input.read(filler.widen(Query.between(span.first(), span.last()))), grid))
                .orElse(grid);
    }

    @Override
    Optional<Extent> findExtent() {
        return input.extent().map(extent -> new Extent(extent.first(), floor(extent.last(), extent)));
    }

    /** The ticks that answer the query, as yet without values. */
    private ObservationCollection grid(Query query, Optional<Extent> inputExtent) {
        if (inputExtent.isEmpty()) return ObservationCollection.EMPTY;
        Extent extent = inputExtent.get();
        long from = floor(Ticks.advance(extent.clamp(query.start()), -query.before(), period), extent);
        long to = floor(Ticks.advance(extent.clamp(query.end()), query.after(), period), extent);
        TSBuilder grid = new TSBuilder();
        for (long tick : Ticks.every(period, from, to)) grid.add(tick, null);
        return query.cut(grid.result());
    }

    private long floor(long tick, Extent extent) {
        long inside = extent.clamp(tick);
        return inside - Long.remainderUnsigned(inside - extent.first(), period);
    }

    private ObservationCollection sample(ObservationCollection known, ObservationCollection grid) {
        TSBuilder sampled = new TSBuilder();
        for (int i = 0, next = 0; i < grid.size(); i++) {
            long tick = grid.tickAt(i);
            while (next < known.size() && known.tickAt(next) <= tick) next++;
            boolean observed = next > 0 && known.tickAt(next - 1) == tick;
            sampled.add(tick, observed ? known.valueAt(next - 1) : filler.valueFor(tick, known, next, null));
        }
        return sampled.result();
    }
}
