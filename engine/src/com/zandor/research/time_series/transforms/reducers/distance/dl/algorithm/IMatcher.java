package com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm;

/** Which values an edit distance takes to be the same, and what each edit of a value costs. */
public interface IMatcher {
    /** Judged by its truth: NumPy's bool arrives from Python as a number. */
    Object match(Object left, Object right);

    /**
     * The answers of {@link #match} for {@code left} with each of {@code rights}, asked in order: a {@code
     * boolean[]}, or an {@code Object[]} of answers as {@link #match} gives them. A function in Python
     * answers a run in one call (see {@code Runs}).
     */
    default Object matchAll(Object left, Object[] rights) {
        Object[] answers = new Object[rights.length];
        for (int i = 0; i < rights.length; i++) answers[i] = match(left, rights[i]);
        return answers;
    }

    double getInsertCost(Object inserted);

    double getDeleteCost(Object deleted);

    double getSubstituteCost(Object replaced);

    /** The cost of swapping a value with the one before it. */
    double getTransposeCost(Object moved);
}
