package com.zandor.research.time_series.ml.itemset_mining;

import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.storage.ModelReader;
import com.zandor.research.time_series.storage.ModelWriter;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.time.Instant;
import java.util.List;
import java.util.function.Predicate;

/** A model of discriminatory item sets, which scores a series by the share of them that it matches. */
public record Brennick(List<DiscriminatoryItemSet> discriminatoryItemSets, double minSupport, String metadata,
        Instant creationDate) {
    private static final String KIND = "item-set model";

    public Brennick {
        discriminatoryItemSets = List.copyOf(discriminatoryItemSets);
        FrequentItemSet.requireSupport(minSupport);
        Checks.given(metadata, "metadata");
        Checks.require(isWholeMillisecond(Checks.given(creationDate, "creation date")),
                "the creation date must be a whole number of milliseconds from 1970 that fits 64 bits, not "
                        + creationDate);
    }

    /** A model created now. JPype turns a Python list into the array, and checks its elements. */
    public Brennick(DiscriminatoryItemSet[] itemSets, double minSupport, String metadata) {
        this(List.of(itemSets), minSupport, metadata, Instant.ofEpochMilli(System.currentTimeMillis()));
    }

    public Nobrant nobrant() {
        return new Nobrant();
    }

    /** The share of all item sets that match and have a lift above the threshold; 0 if there are none. */
    public double score(ObservationCollection series, double threshold) {
        Checks.require(!Double.isNaN(threshold), "the threshold must not be NaN");
        Predicate<ItemSet> matches = nobrant().matchesIn(series);
        return discriminatoryItemSets.stream()
                .mapToInt(each -> each.lift() > threshold && matches.test(each.itemSet()) ? 1 : 0)
                .average()
                .orElse(0);
    }

    /** Leaves the stream open: it is the caller's. */
    public void save(OutputStream stream) throws IOException {
        Checks.given(stream, "stream").write(serialize().getBytes(StandardCharsets.US_ASCII));
        stream.flush();
    }

    private static boolean isWholeMillisecond(Instant date) {
        try {
            return Instant.ofEpochMilli(date.toEpochMilli()).equals(date);
        } catch (ArithmeticException beyondLong) {
            return false;
        }
    }

    String serialize() {
        return ModelWriter.write(KIND, this::write);
    }

    static Brennick deserialize(String text) {
        return ModelReader.read(KIND, text, Brennick::read);
    }

    private void write(ModelWriter out) {
        out.list("item-sets", discriminatoryItemSets, itemSet -> itemSet.write(out));
        out.real("min-support", minSupport);
        out.text("metadata", metadata);
        out.integer("created", creationDate.toEpochMilli());
    }

    private static Brennick read(ModelReader in) {
        return new Brennick(in.list("item-sets", () -> DiscriminatoryItemSet.read(in)),
                in.real("min-support"), in.text("metadata"), Instant.ofEpochMilli(in.integer("created")));
    }
}
