package com.zandor.research.time_series.core.series;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.functions.FilterFunction;
import com.zandor.research.time_series.core.functions.Interpolator;
import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.io.Lomrey;
import com.zandor.research.time_series.core.io.QuillonWriter;
import com.zandor.research.time_series.core.observation.Observation;
import com.zandor.research.time_series.core.transform.BinaryReducer;
import com.zandor.research.time_series.core.transform.Segmenter;
import com.zandor.research.time_series.core.transform.UnaryReducer;
import com.zandor.research.time_series.core.transform.UnaryTransform;
import com.zandor.research.time_series.core.transform.python.PythonBinaryTransform;
import com.zandor.research.time_series.core.transform.python.PythonUnaryTransform;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.ObservationCollection;
import com.zandor.research.time_series.core.utils.Pair;
import com.zandor.research.time_series.core.utils.PythonGate;
import com.zandor.research.time_series.core.utils.Runs;
import com.zandor.research.time_series.core.utils.Segment;
import com.zandor.research.time_series.core.utils.Segments;
import com.zandor.research.time_series.core.utils.Stats;
import com.zandor.research.time_series.core.utils.TRS;
import com.zandor.research.time_series.core.utils.Values;
import com.zandor.research.time_series.forecasting.models.Vantor;
import com.zandor.research.time_series.transforms.forecastors.Forecasters;
import com.zandor.research.time_series.transforms.segmenters.Markers;
import com.zandor.research.time_series.transforms.segmenters.Partitions;
import com.zandor.research.time_series.transforms.segmenters.Windows;
import com.zandor.research.time_series.transforms.transformers.Transformers;
import java.time.ZonedDateTime;
import java.util.Optional;
import java.util.StringJoiner;
import java.util.function.BinaryOperator;
import java.util.function.Function;
import java.util.function.Supplier;
import java.util.function.UnaryOperator;

/**
 * A lazy, immutable time series. An operation checks its parameters and adds a step to a plan; only a
 * request for values runs the plan.
 */
public final class Quillon {
    private final Supplier<Source> plan;
    private final TRS trs;
    private final Quillon uncached;

    private Quillon(Supplier<Source> plan, TRS trs, Quillon uncached) {
        this.plan = plan;
        this.trs = trs;
        this.uncached = uncached == null ? this : uncached;
    }

    // Sources; `trs` may be null

    public static Quillon of(ObservationCollection observations, TRS trs) {
        return new Quillon(() -> new Whole(() -> observations), trs, null);
    }

    public static Quillon read(Lomrey reader, TRS trs) {
        return new Quillon(() -> new Read(reader), trs, null);
    }

    // Single values

    public Quillon map(UnaryMapFunction given) {
        UnaryMapFunction function = PythonGate.guard(Checks.given(given, "function"));
        return derive(Mapped.byRuns(function));
    }

    public Quillon mapWithIndex(BinaryMapFunction given) {
        BinaryMapFunction function = PythonGate.guard(Checks.given(given, "function"));
        Runs runs = new Runs();
        return derive(input -> new Indexed(input, function, runs));
    }

    /** The function may move an observation anywhere, so any range needs all of them. */
    public Quillon mapObservation(UnaryMapFunction function) {
        return transform(Transformers.mapObservations(function));
    }

    public Quillon flatMap(UnaryMapFunction function) {
        return derive(input -> Sifted.flatMap(input, function));
    }

    public Quillon filter(FilterFunction filter) {
        UnaryOperator<ObservationCollection> sift = Values.selection(filter);
        return derive(input -> new Sifted(input, sift));
    }

    // Ticks and gaps

    public Quillon lag(long amount) {
        return derive(input -> new Lagged(input, amount));
    }

    public Quillon shift(long amount, Object padding) {
        return derive(input -> new Shifted(input, amount, padding));
    }

    public Quillon concat(Quillon other) {
        return derive(other, Concatenated::new);
    }

    public Quillon withTRS(TRS target) {
        TRS current = requireTRS();
        return new Quillon(() -> new Retimed(plan.get(), current, target), target, null);
    }

    public Quillon fillna(Interpolator interpolator, Object missing) {
        Filler filler = Filler.of(interpolator);
        return derive(input -> new Filled(input, filler, missing));
    }

    public Quillon resample(long period, Interpolator interpolator) {
        Checks.atLeast(1, period, "period");
        Filler filler = Filler.of(interpolator);
        return derive(input -> new Resampled(input, period, filler));
    }

    // Caching

    public Quillon cache() {
        return cache(Long.MAX_VALUE);
    }

    public Quillon cache(long size) {
        Checks.atLeast(0, size, "cache size");
        return new Quillon(new Cache(plan, size)::open, trs, uncached);
    }

    public Quillon uncache() {
        return uncached;
    }

    // Transforms

    public Quillon transform(UnaryTransform transform) {
        Checks.given(transform, "transform");
        return derive(input -> new Whole(() -> transform.apply(input.read(Query.ALL).withTRS(trs))));
    }

    public Quillon transform(PythonUnaryTransform transform) {
        return derive(input
                -> new Transformed(input,
                        (start, end, inclusive) -> transform.function().call(this, start, end, inclusive)));
    }

    public Quillon transform(Quillon other, PythonBinaryTransform transform) {
        return derive(other,
                (left, right)
                        -> new Transformed(new Concatenated(left, right),
                                (start, end, inclusive)
                                        -> transform.function().call(this, other, start, end, inclusive)));
    }

    /** Reduces each segment. */
    public Quillon transform(UnaryReducer reducer) {
        Checks.given(reducer, "reducer");
        return mapAt((segments, i) -> reducer.reduce(Segments.at(segments, i)));
    }

    /** Reduces each segment together with the one at the same position in the other series. */
    public Quillon transform(Quillon other, BinaryReducer reducer) {
        Checks.given(reducer, "reducer");
        return derive(other,
                (left, right)
                        -> new Whole(() -> Segments.pairUp(left.read(Query.ALL), right.read(Query.ALL))))
                .map(pair -> reducer.reduce((Segment) ((Pair) pair).left(), (Segment) ((Pair) pair).right()));
    }

    // Segmentation

    public Quillon toSegments(Segmenter segmenter) {
        return transform(new UnaryTransform(Checks.given(segmenter, "segment transform")::segment));
    }

    public Quillon segment(long window, long step, boolean enforceSize) {
        return toSegments(Windows.ofRecords(window, step, enforceSize));
    }

    public Quillon segmentByTime(long window, long step) {
        return toSegments(Windows.ofTime(window, step));
    }

    public Quillon segmentByAnchor(FilterFunction anchor, long leftDelta, long rightDelta) {
        return segmentByAnchor(anchor, leftDelta, rightDelta, 1);
    }

    public Quillon segmentByAnchor(FilterFunction anchor, long leftDelta, long rightDelta, double share) {
        return toSegments(Windows.aroundAnchors(Values.predicate(anchor), leftDelta, rightDelta, share));
    }

    public Quillon segmentBy(UnaryMapFunction key) {
        return toSegments(Partitions.byKey(key));
    }

    public Quillon segmentByChangePoint() {
        return segmentByChangePoint((previous, next) -> !Values.equal(previous, next));
    }

    public Quillon segmentByChangePoint(BinaryMapFunction isChange) {
        return toSegments(Partitions.atChanges(isChange));
    }

    public Quillon segmentByMarker(
            FilterFunction marker, boolean inClosed, boolean inOpened, boolean enclosedOnly) {
        return toSegments(Markers.cutAt(Values.predicate(marker), inClosed, inOpened, enclosedOnly));
    }

    public Quillon segmentByMarker(FilterFunction start, FilterFunction end, boolean withStart,
            boolean withEnd, boolean startOnFirst, boolean endOnFirst) {
        return toSegments(Markers.between(Values.predicate(start), Values.predicate(end), withStart, withEnd,
                startOnFirst, endOnFirst));
    }

    // Joins and alignments; a null interpolator fills with null

    public Quillon innerJoin(Quillon other, BinaryMapFunction function) {
        return join(Join.INNER, other, null, null, function);
    }

    public Quillon fullJoin(
            Quillon other, BinaryMapFunction function, Interpolator left, Interpolator right) {
        return join(Join.FULL, other, left, right, function);
    }

    public Quillon leftJoin(Quillon other, BinaryMapFunction function, Interpolator right) {
        return join(Join.LEFT, other, null, right, function);
    }

    public Quillon rightJoin(Quillon other, BinaryMapFunction function, Interpolator left) {
        return join(Join.RIGHT, other, left, null, function);
    }

    public Quillon leftOuterJoin(Quillon other, BinaryMapFunction function, Interpolator right) {
        return join(Join.LEFT_OUTER, other, null, right, function);
    }

    public Quillon rightOuterJoin(Quillon other, BinaryMapFunction function, Interpolator left) {
        return join(Join.RIGHT_OUTER, other, left, null, function);
    }

    public Pair innerAlign(Quillon other) {
        return align(Join.INNER, other, null, null);
    }

    public Pair fullAlign(Quillon other, Interpolator left, Interpolator right) {
        return align(Join.FULL, other, left, right);
    }

    public Pair leftAlign(Quillon other, Interpolator right) {
        return align(Join.LEFT, other, null, right);
    }

    public Pair rightAlign(Quillon other, Interpolator left) {
        return align(Join.RIGHT, other, left, null);
    }

    public Pair leftOuterAlign(Quillon other, Interpolator right) {
        return align(Join.LEFT_OUTER, other, null, right);
    }

    public Pair rightOuterAlign(Quillon other, Interpolator left) {
        return align(Join.RIGHT_OUTER, other, left, null);
    }

    // Evaluation

    /** Null if the ticks stand for no dates. */
    public TRS getTRS() {
        return trs;
    }

    /** The first and the last tick; an empty series gives a range that holds nothing. */
    public Pair estimateRange() {
        return plan.get()
                .extent()
                .map(extent -> new Pair(extent.first(), extent.last()))
                .orElse(new Pair(0L, -1L));
    }

    public ObservationCollection materialize(boolean inclusive) {
        return materialize(Long.MIN_VALUE, Long.MAX_VALUE, inclusive);
    }

    /**
     * The range holds both ends. If {@code inclusive}, an end without an observation takes the nearest one
     * beyond it.
     */
    public ObservationCollection materialize(long start, long end, boolean inclusive) {
        return (start > end ? ObservationCollection.EMPTY : plan.get().range(start, end, inclusive))
                .withTRS(trs);
    }

    public ObservationCollection materialize(ZonedDateTime start, ZonedDateTime end, boolean inclusive) {
        return materialize(tickOf(start), tickOf(end), inclusive);
    }

    public ObservationCollection materialize(ZonedDateTime start, long end, boolean inclusive) {
        return materialize(tickOf(start), end, inclusive);
    }

    public ObservationCollection materialize(long start, ZonedDateTime end, boolean inclusive) {
        return materialize(start, tickOf(end), inclusive);
    }

    public QuillonWriter write(boolean inclusive) {
        return write(Long.MIN_VALUE, Long.MAX_VALUE, inclusive);
    }

    public QuillonWriter write(long start, long end, boolean inclusive) {
        return new QuillonWriter(() -> materialize(start, end, inclusive));
    }

    public QuillonWriter write(ZonedDateTime start, ZonedDateTime end, boolean inclusive) {
        return write(tickOf(start), tickOf(end), inclusive);
    }

    public QuillonWriter write(ZonedDateTime start, long end, boolean inclusive) {
        return write(tickOf(start), end, inclusive);
    }

    public QuillonWriter write(long start, ZonedDateTime end, boolean inclusive) {
        return write(start, tickOf(end), inclusive);
    }

    public int count(boolean inclusive) {
        return materialize(inclusive).size();
    }

    /** The first match, or else the last. */
    public Optional<Observation> find(FilterFunction filter, boolean first) {
        return Sifted.find(plan.get(), Values.predicate(filter), first ? Side.AFTER : Side.BEFORE);
    }

    public Object reduce(UnaryReducer reducer) {
        return Checks.given(reducer, "reducer").reduce(materialize(false));
    }

    public Object reduce(Quillon other, BinaryReducer reducer) {
        return Checks.given(reducer, "reducer").reduce(materialize(false), other.materialize(false));
    }

    public Stats describe() {
        return Stats.of(materialize(false));
    }

    public ObservationCollection forecast(int count, Vantor model, double confidence) {
        return forecast(count, model, Long.MIN_VALUE, confidence);
    }

    public ObservationCollection forecast(int count, Vantor model, long start, double confidence) {
        return Forecasters.forecast(materialize(start, Long.MAX_VALUE, false), count, model, confidence);
    }

    public ObservationCollection forecast(int count, Vantor model, ZonedDateTime start, double confidence) {
        return forecast(count, model, tickOf(start), confidence);
    }

    @Override
    public String toString() {
        StringJoiner lines = new StringJoiner("\n");
        for (Observation observation : materialize(false)) lines.add(observation.toString(trs));
        return lines.toString();
    }

    private Quillon derive(UnaryOperator<Source> step) {
        return new Quillon(() -> step.apply(plan.get()), trs, null);
    }

    private Quillon derive(Quillon other, BinaryOperator<Source> step) {
        return new Quillon(
                () -> step.apply(plan.get(), other.plan.get()), trs == null ? other.trs : trs, null);
    }

    private Quillon mapAt(Mapped.Rule rule) {
        return derive(input -> new Mapped(input, rule));
    }

    private Quillon join(
            Join join, Quillon other, Interpolator left, Interpolator right, BinaryMapFunction given) {
        BinaryMapFunction function = PythonGate.guard(given);
        return merge(join, other, left, right, new Runs(), rows -> {
            Object[] lefts = new Object[rows.length], rights = new Object[rows.length];
            for (int i = 0; i < rows.length; i++) {
                lefts[i] = rows[i].left();
                rights[i] = rows[i].right();
            }
            return function.evaluateAll(Runs.numbers(lefts), Runs.numbers(rights));
        });
    }

    private Pair align(Join join, Quillon other, Interpolator left, Interpolator right) {
        return new Pair(merge(join, other, left, null, new Runs(), Merged.each(Merged.Row::left)),
                merge(join, other, null, right, new Runs(), Merged.each(Merged.Row::right)));
    }

    private Quillon merge(Join join, Quillon other, Interpolator left, Interpolator right, Runs runs,
            Function<Merged.Row[], Object> results) {
        Filler leftFiller = left == null ? Filler.NULLS : Filler.of(left);
        Filler rightFiller = right == null ? Filler.NULLS : Filler.of(right);
        return derive(other,
                (lefts, rights)
                        -> new Merged(join, new Merged.Input(lefts, leftFiller),
                                new Merged.Input(rights, rightFiller), runs, results));
    }

    private long tickOf(ZonedDateTime time) {
        return requireTRS().tickOf(time);
    }

    private TRS requireTRS() {
        Checks.require(trs != null,
                "the series has no time reference system: create it with a granularity or a start time");
        return trs;
    }
}
