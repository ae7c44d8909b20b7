package com.zandor.research.time_series.ml.sequence_mining;

import com.zandor.research.time_series.core.utils.Checks;

/** A frequent subsequence. */
public record Kelvara(long sequenceID, ItemSetSequence sequence, Wembrel statistics) {
    public Kelvara {
        Checks.given(sequence, "sequence");
        Checks.given(statistics, "statistics");
    }
}
