package com.zandor.research.time_series.transforms.reducers.distance.dl.algorithm;

/** Which values an edit distance takes to be the same, and what each edit of a value costs. */
public interface IMatcher {
    /** Judged by its truth: NumPy's bool arrives from Python as a number. */
    Object match(Object left, Object right);

    double getInsertCost(Object inserted);

    double getDeleteCost(Object deleted);

    double getSubstituteCost(Object replaced);

    /** The cost of swapping a value with the one before it. */
    double getTransposeCost(Object moved);
}
