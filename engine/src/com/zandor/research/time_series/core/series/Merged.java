package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Values;
import java.util.Optional;
import java.util.function.Function;
import java.util.function.Predicate;

/** The merge behind every join and alignment. */
final class Merged extends Source {
    /** One of the two series, with what fills its gaps. */
    record Input(Source source, Filler filler) {
        Column read(Query query) {
            return new Column(source.read(filler.widen(query)), filler);
        }

        /** As much as the ticks of the leading series need. */
        Column follow(Column leader) {
            return Extent.of(leader.known)
                    .map(span -> read(Query.between(span.first(), span.last())))
                    .orElse(new Column(ObservationCollection.EMPTY, filler));
        }
    }

    /** What was read of an input. */
    record Column(ObservationCollection known, Filler filler) {
        long tickOrLimit(int position) {
            return position < known.size() ? known.tickAt(position) : Long.MAX_VALUE;
        }

        int endOf(long tick, int position) {
            while (position < known.size() && known.tickAt(position) == tick) position++;
            return position;
        }

        // A negative index is the complement of the position before which the tick is missing.
        Object value(long tick, int index) {
            return index >= 0 ? known.valueAt(index)
                              : Values.widen(filler.valueFor(tick, known, ~index, null));
        }
    }

    /** The two values at a tick. A missing one is interpolated only if it is asked for. */
    record Row(long tick, Column leftColumn, int leftIndex, Column rightColumn, int rightIndex) {
        Object left() {
            return leftColumn.value(tick, leftIndex);
        }

        Object right() {
            return rightColumn.value(tick, rightIndex);
        }
    }

    private final Join join;
    private final Input left;
    private final Input right;
    private final Function<Row, Object> result;
    /** The rows of every tick of the leading series, which is what margins are searched among. */
    private final Source candidates = new Source() {
        @Override
        ObservationCollection read(Query query) {
            return query.cut(
                    merge(query, row -> join.leads(row.leftIndex >= 0, row.rightIndex >= 0), row -> row));
        }

        @Override
        Optional<Extent> findExtent() {
            return Extent.union(join.leftLeads() ? left.source.extent() : Optional.empty(),
                    join.rightLeads() ? right.source.extent() : Optional.empty());
        }
    };

    Merged(Join join, Input left, Input right, Function<Row, Object> result) {
        this.join = join;
        this.left = left;
        this.right = right;
        this.result = result;
    }

    @Override
    ObservationCollection read(Query query) {
        // A row may yield its result only once it is known to be part of the answer. For a plain range that
        // is known at once, which spares the heap millions of rows.
        if (query.hasMargins())
            return new Mapped(keptRows(), (rows, i) -> result.apply((Row) rows.valueAt(i))).read(query);
        return merge(
                query, row -> keeps(row) && row.tick >= query.start() && row.tick <= query.end(), result);
    }

    @Override
    Optional<Extent> findExtent() {
        return keptRows().extent();
    }

    private Source keptRows() {
        return join.keepsAllLeading() ? candidates : Sifted.filter(candidates, row -> keeps((Row) row));
    }

    private boolean keeps(Row row) {
        return join.keeps(row.leftIndex >= 0, row.rightIndex >= 0);
    }

    private ObservationCollection merge(Query query, Predicate<Row> wanted, Function<Row, Object> value) {
        Column lefts = join.leftLeads() ? left.read(query) : null;
        Column rights = join.rightLeads() ? right.read(query) : right.follow(lefts);
        if (lefts == null) lefts = left.follow(rights);

        TSBuilder merged = new TSBuilder();
        for (int l = 0, r = 0; l < lefts.known.size() || r < rights.known.size();) {
            long tick = Math.min(lefts.tickOrLimit(l), rights.tickOrLimit(r));
            int leftEnd = lefts.endOf(tick, l);
            int rightEnd = rights.endOf(tick, r);
            // Each left with each right; a side that lacks the tick takes one turn.
            for (int i = l; i == l || i < leftEnd; i++) {
                for (int j = r; j == r || j < rightEnd; j++) {
                    Row row = new Row(tick, lefts, i < leftEnd ? i : ~i, rights, j < rightEnd ? j : ~j);
                    if (wanted.test(row)) merged.add(tick, value.apply(row));
                }
            }
            l = leftEnd;
            r = rightEnd;
        }
        return merged.result();
    }
}
