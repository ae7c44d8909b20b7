package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Ticks;
import java.util.Optional;

/** A series that can only be asked for ranges. Its margins come from ever wider strips beside the range. */
abstract class Ranged extends Source {
    /** The observations of a range. If {@code inclusive}, their neighbours are welcome but not relied on. */
    abstract ObservationCollection fetch(long start, long end, boolean inclusive);

    /** Where the search for neighbours ends. */
    Optional<Extent> bounds() {
        return extent();
    }

    @Override
    final ObservationCollection read(Query query) {
        ObservationCollection part = fetch(query.start(), query.end(), query.hasMargins());
        for (Side side : Side.values()) part = withMargin(side, query, part);
        return query.cut(part);
    }

    private ObservationCollection withMargin(Side side, Query query, ObservationCollection part) {
        long edge = side.furthest(part, query.bound(side));
        long width = query.lacking(side, part);
        while (edge != side.limit && query.lacking(side, part) > 0 && bounds().isPresent()) {
            Extent bounds = bounds().get();
            long near = bounds.clamp(edge + side.step);
            if (!side.isBeyond(near, edge)) break;
            edge = bounds.clamp(Ticks.advance(near, side.step, width - 1));
            long start = Math.min(near, edge);
            long end = Math.max(near, edge);
            part = side.extend(part, fetch(start, end, false).between(start, end));
            width = Ticks.advance(0, Sifted.GROWTH, width);
        }
        return part;
    }
}
