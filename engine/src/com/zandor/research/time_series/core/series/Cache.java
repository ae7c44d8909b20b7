package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.utils.ObservationCollection;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;
import java.util.Map;
import java.util.NavigableMap;
import java.util.Optional;
import java.util.TreeMap;
import java.util.function.Supplier;

/**
 * The ranges of a series that have been computed, the oldest making way for new ones. Its lock is never held
 * while values are computed: a callback that waits for Python's lock could deadlock against it. So two
 * threads may compute the same range at once.
 */
final class Cache {
    private record Piece(long start, long end, ObservationCollection observations) {}

    private final Supplier<Source> plan;
    private final long capacity;
    private final NavigableMap<Long, Piece> pieces = new TreeMap<>();
    private final Deque<Piece> byAge = new ArrayDeque<>();
    private long held;
    private volatile Optional<Extent> knownExtent;

    /** Holds at most {@code capacity} observations. */
    Cache(Supplier<Source> plan, long capacity) {
        this.plan = plan;
        this.capacity = capacity;
    }

    Source open() {
        return new Cached();
    }

    /**
     * The piece that holds {@code start}, or else the gap from there, which has null for its observations.
     */
    private synchronized Piece lookUp(long start, long end) {
        Map.Entry<Long, Piece> floor = pieces.floorEntry(start);
        if (floor != null && floor.getValue().end() >= start) return floor.getValue();
        Long next = pieces.higherKey(start);
        return new Piece(start, next == null ? end : Math.min(end, next - 1), null);
    }

    private synchronized void store(Piece piece) {
        Map.Entry<Long, Piece> floor = pieces.floorEntry(piece.end());
        boolean overtaken = floor != null && floor.getValue().end() >= piece.start();
        if (overtaken || piece.observations().size() > capacity) return;
        pieces.put(piece.start(), piece);
        byAge.add(piece);
        held += piece.observations().size();
        // Empty pieces take room too, but one may lie on either side of every observation.
        while (held > capacity || pieces.size() / 2 > capacity) {
            Piece oldest = byAge.remove();
            pieces.remove(oldest.start());
            held -= oldest.observations().size();
        }
    }

    private final class Cached extends Ranged {
        private Source input;

        @Override
        ObservationCollection fetch(long start, long end, boolean inclusive) {
            List<ObservationCollection> parts = new ArrayList<>();
            Piece piece = null;
            while (piece == null || piece.end() < end) {
                long from = piece == null ? start : piece.end() + 1;
                piece = lookUp(from, end);
                if (piece.observations() == null) {
                    piece = new Piece(from, piece.end(), input().read(Query.between(from, piece.end())));
                    store(piece);
                }
                parts.add(piece.observations().between(from, end));
            }
            ObservationCollection range = ObservationCollection.merge(parts);
            if (Query.between(start, end).isAll()) knownExtent = Extent.of(range);
            return range;
        }

        @Override
        Optional<Extent> findExtent() {
            if (knownExtent == null) knownExtent = input().extent();
            return knownExtent;
        }

        private Source input() {
            if (input == null) input = plan.get();
            return input;
        }
    }
}
