package com.zandor.research.time_series.transforms.reducers.distance.dtw.algorithm;

/** The cells that a warping path may use, in a grid of one series' positions by the other's. */
public interface Band {
    /** Columns from {@code from} up to, but without, {@code to}. */
    record Span(int from, int to) {
        static Span clipped(double from, double to, int columns) {
            return new Span((int) Math.max(from, 0), (int) Math.min(to, columns));
        }

        boolean contains(int column) {
            return column >= from && column < to;
        }
    }

    Span row(int row, int rows, int columns);

    static Band whole() {
        return (row, rows, columns) -> new Span(0, columns);
    }

    /** Pairs positions that are at most {@code reach} apart. */
    static Band sakoeChiba(int reach) {
        return (row, rows, columns) -> {
            if (Math.abs(rows - columns) > reach) {
                throw new IllegalArgumentException("a constraint of " + reach
                        + " admits no path between series of " + rows + " and " + columns + " values");
            }
            return Span.clipped(row - reach, row + 1.0 + reach, columns);
        };
    }

    /**
     * The cells that the grid's diagonal crosses, widened from nothing at its ends to {@code reach} columns.
     * The band is widest above the diagonal at the share {@code peak} of the rows, and below it at 1 - peak.
     */
    static Band itakura(double reach, double peak) {
        return (row, rows, columns) -> {
            long from = (long) row * columns / rows;
            long to = ((row + 1L) * columns + rows - 1) / rows;
            double before = row + 0.5;
            double after = rows - before;
            double rise = peak * rows;
            double fall = rows - rise;
            double below = Math.min(reach * after / rise, reach * before / fall);
            double above = Math.min(reach * before / rise, reach * after / fall);
            return Span.clipped(from - Math.floor(below), to + Math.floor(above), columns);
        };
    }
}
