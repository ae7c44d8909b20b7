package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Ticks;
import com.zandor.research.time_series.core.utils.Values;
import java.util.List;
import java.util.Optional;
import java.util.function.Predicate;
import java.util.function.UnaryOperator;

/**
 * An operation that keeps observations at their ticks but may drop some, so that margins must be searched
 * for.
 */
final class Sifted extends Source {
    /** How much further each round of a search looks: few rounds, yet little computed in vain. */
    static final int GROWTH = 8;

    private final Source input;
    private final UnaryOperator<ObservationCollection> sift;

    Sifted(Source input, UnaryOperator<ObservationCollection> sift) {
        this.input = input;
        this.sift = sift;
    }

    static Sifted filter(Source input, Predicate<Object> keep) {
        return new Sifted(input, part -> part.select(keep));
    }

    static Sifted flatMap(Source input, UnaryMapFunction given) {
        UnaryMapFunction function = PythonGate.guard(given);
        return new Sifted(input, part -> {
            TSBuilder builder = new TSBuilder();
            for (int i = 0; i < part.size(); i++) {
                List<?> items = Values.items(function.evaluate(part.valueAt(i)));
                Checks.require(items != null, "the function of flatmap must return a list");
                for (Object item : items) builder.add(part.tickAt(i), item);
            }
            return builder.result();
        });
    }

    /** The first match that a walk in one direction meets; nothing beyond it is tested. */
    static Optional<Observation> find(Source input, Predicate<Object> matches, Side direction) {
        Sifted firstMatches = new Sifted(input, part -> {
            for (int steps = 0; steps < part.size(); steps++) {
                int i = direction.position(part, steps);
                if (matches.test(part.valueAt(i))) return part.slice(i, i + 1);
            }
            return ObservationCollection.EMPTY;
        });
        ObservationCollection found = firstMatches.read(Query.first(direction));
        return found.isEmpty() ? Optional.empty() : Optional.of(found.get(0));
    }

    @Override
    ObservationCollection read(Query query) {
        ObservationCollection part = input.read(query);
        ObservationCollection kept = sift.apply(part);
        for (Side side : Side.values()) {
            kept = side.extend(kept, search(side, query, part, query.lacking(side, kept)));
        }
        return query.cut(kept);
    }

    /**
     * Reads on beyond {@code part}, the input's answer to {@code query}, until {@code wanted} ticks are kept
     * or the input ends.
     */
    ObservationCollection search(Side side, Query query, ObservationCollection part, long wanted) {
        ObservationCollection found = ObservationCollection.EMPTY;
        while (wanted > 0 && query.lacking(side, part) == 0) {
            long edge = side.furthest(part, query.bound(side));
            if (edge == side.limit) break;
            query = Query.nearest(side, edge + side.step, Ticks.advance(wanted, GROWTH, query.margin(side)));
            part = input.read(query);
            ObservationCollection kept = sift.apply(part);
            wanted = Query.nearest(side, edge, wanted).lacking(side, kept);
            found = side.extend(found, kept);
        }
        return found;
    }
}
