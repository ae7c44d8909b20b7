package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.io.Lomrey;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.TSBuilder;
import java.util.Iterator;
import java.util.Optional;

/** The series of a user's reader, which is never asked for ticks outside the bounds that it reports. */
final class Read extends Ranged {
    private final Lomrey reader;

    Read(Lomrey reader) {
        this.reader = PythonGate.guard(reader);
    }

    @Override
    Optional<Extent> findExtent() {
        return Optional.of(new Extent(reader.start(), reader.end()))
                .filter(extent -> extent.first() <= extent.last());
    }

    @Override
    ObservationCollection fetch(long start, long end, boolean inclusive) {
        Extent extent = extent().orElse(null);
        if (extent == null || end < extent.first() || start > extent.last())
            return ObservationCollection.EMPTY;
        Object answer = reader.read(extent.clamp(start), extent.clamp(end), inclusive);
        Iterator<?> items = answer instanceof Iterable<?> list ? list.iterator() : (Iterator<?>) answer;
        TSBuilder builder = new TSBuilder();
        items.forEachRemaining(item -> builder.add(Checks.observation(item, "a reader")));
        return builder.result().between(extent.first(), extent.last());
    }
}
