package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Values;
import java.util.List;
import java.util.Objects;
import java.util.function.Predicate;

/**
 * Replaces the missing values. The interpolator sees neither missing values nor its own results; a missing
 * value that it cannot fill stays as it was, as a NaN stays NaN.
 */
final class Filled extends SameTicks {
    private final Filler filler;
    private final Predicate<Object> present;

    Filled(Source input, Filler filler, Object missing) {
        super(input);
        this.filler = filler;
        Object key = Values.key(missing);
        this.present = missing == null ? Objects::nonNull : value -> !key.equals(Values.key(value));
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(query);
        ObservationCollection inside = part.select(present);
        if (inside.size() == part.size()) return part;
        ObservationCollection earlier = neighbours(Side.BEFORE, query, part);
        ObservationCollection known =
                ObservationCollection.merge(List.of(earlier, inside, neighbours(Side.AFTER, query, part)));

        TSBuilder filled = new TSBuilder();
        for (int i = 0, position = earlier.size(); i < part.size(); i++) {
            long tick = part.tickAt(i);
            filled.add(tick,
                    present.test(part.valueAt(i)) ? known.valueAt(position++)
                                                  : filler.valueFor(tick, known, position, part.valueAt(i)));
        }
        return filled.result();
    }

    /** The values beyond {@code part} that its outermost gap needs. */
    private ObservationCollection neighbours(Side side, Query query, ObservationCollection part) {
        Side inward = side.pick(Side.AFTER, Side.BEFORE);
        int beforeGap = 0;
        while (present.test(part.valueAt(inward.position(part, beforeGap)))) beforeGap++;
        return Sifted.filter(input, present)
                .search(side, query, part, side.pick(filler.history(), filler.future()) - beforeGap);
    }
}
