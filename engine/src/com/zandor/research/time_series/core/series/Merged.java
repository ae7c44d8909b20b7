package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.core.utils.TSBuilder;
import com.zandor.research.time_series.core.utils.Values;
import java.util.Arrays;
import java.util.Optional;
import java.util.function.Consumer;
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

    private static final String ONE_EACH = "the function of a join must give one value for each pair";

    private final Join join;
    private final Input left;
    private final Input right;
    private final Runs runs;
    /** The value of each of a run of rows, as {@link Runs.Call} answers. */
    private final Function<Row[], Object> results;
    /** The rows of every tick of the leading series, which is what margins are searched among. */
    private final Source candidates = new Source() {
        @Override
        ObservationCollection read(Query query) {
            TSBuilder rows = new TSBuilder();
            merge(query,
                    row
                    -> join.leads(row.leftIndex >= 0, row.rightIndex >= 0),
                    row -> rows.add(row.tick, row));
            return query.cut(rows.result());
        }

        @Override
        Optional<Extent> findExtent() {
            return Extent.union(join.leftLeads() ? left.source.extent() : Optional.empty(),
                    join.rightLeads() ? right.source.extent() : Optional.empty());
        }
    };

    /** {@code runs} is that of {@code results}, kept from one evaluation to the next. */
    Merged(Join join, Input left, Input right, Runs runs, Function<Row[], Object> results) {
        this.join = join;
        this.left = left;
        this.right = right;
        this.runs = runs;
        this.results = results;
    }

    /** The results of {@code result} for each row, for values that the engine computes row by row. */
    static Function<Row[], Object> each(Function<Row, Object> result) {
        return rows -> {
            Object[] values = new Object[rows.length];
            for (int i = 0; i < rows.length; i++) values[i] = result.apply(rows[i]);
            return values;
        };
    }

    @Override
    ObservationCollection read(Query query) {
        // A row may yield its result only once it is known to be part of the answer. For a plain range that
        // is known at once, so only a run of rows waits for its results at a time, which spares the heap
        // millions of rows.
        if (query.hasMargins()) return new Mapped(keptRows(), this::valuesOf).read(query);
        Answer answer = new Answer();
        merge(query, row -> keeps(row) && row.tick >= query.start() && row.tick <= query.end(), answer::add);
        return answer.result();
    }

    /** Rows that wait for their results, asked of the function when a run of them is complete. */
    private final class Answer {
        private final TSBuilder merged = new TSBuilder();
        private Row[] waiting = new Row[runs.wanted()];
        private int count;

        void add(Row row) {
            if (count == waiting.length) flush();
            waiting[count++] = row;
        }

        ObservationCollection result() {
            flush();
            return merged.result();
        }

        private void flush() {
            if (count == 0) return;
            Row[] run = Arrays.copyOf(waiting, count);
            Object[] values = new Object[count];
            runs.answer(waiting.length, 0, count,
                    (from, length) -> Runs.copy(results.apply(run), length, ONE_EACH, values, 0));
            for (int i = 0; i < count; i++) merged.add(run[i].tick, values[i]);
            waiting = new Row[runs.wanted()];
            count = 0;
        }
    }

    /** The rows' collection with each row replaced by its result. */
    private ObservationCollection valuesOf(ObservationCollection rows) {
        Object[] values = runs.all(rows.size(), (from, length) -> {
            Row[] run = new Row[length];
            for (int i = 0; i < length; i++) run[i] = (Row) rows.valueAt(from + i);
            return results.apply(run);
        }, ONE_EACH);
        return rows.withValues(i -> values[i]);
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

    /** Hands each wanted row to {@code sink}, in the order of ticks. */
    private void merge(Query query, Predicate<Row> wanted, Consumer<Row> sink) {
        Column lefts = join.leftLeads() ? left.read(query) : null;
        Column rights = join.rightLeads() ? right.read(query) : right.follow(lefts);
        if (lefts == null) lefts = left.follow(rights);

        for (int l = 0, r = 0; l < lefts.known.size() || r < rights.known.size();) {
            long tick = Math.min(lefts.tickOrLimit(l), rights.tickOrLimit(r));
            int leftEnd = lefts.endOf(tick, l);
            int rightEnd = rights.endOf(tick, r);
            // Each left with each right; a side that lacks the tick takes one turn.
            for (int i = l; i == l || i < leftEnd; i++) {
                for (int j = r; j == r || j < rightEnd; j++) {
                    Row row = new Row(tick, lefts, i < leftEnd ? i : ~i, rights, j < rightEnd ? j : ~j);
                    if (wanted.test(row)) sink.accept(row);
                }
            }
            l = leftEnd;
            r = rightEnd;
        }
    }
}
