package com.zandor.research.time_series.core.series;

/** Which ticks a join or an alignment keeps: those of the left series alone, of both, of the right alone. */
enum Join {
    INNER(false, true, false),
    FULL(true, true, true),
    LEFT(true, true, false),
    RIGHT(false, true, true),
    LEFT_OUTER(true, false, false),
    RIGHT_OUTER(false, false, true);

    private final boolean leftOnly;
    private final boolean both;
    private final boolean rightOnly;

    Join(boolean leftOnly, boolean both, boolean rightOnly) {
        this.leftOnly = leftOnly;
        this.both = both;
        this.rightOnly = rightOnly;
    }

    boolean keeps(boolean hasLeft, boolean hasRight) {
        return hasLeft && hasRight ? both : hasLeft ? leftOnly : rightOnly;
    }

    /** Whether the left series supplies the ticks to consider; the full join takes those of both. */
    boolean leftLeads() {
        return leftOnly || !rightOnly;
    }

    boolean rightLeads() {
        return rightOnly;
    }

    boolean leads(boolean hasLeft, boolean hasRight) {
        return hasLeft && leftLeads() || hasRight && rightLeads();
    }

    boolean keepsAllLeading() {
        return both && (leftOnly || rightOnly);
    }
}
