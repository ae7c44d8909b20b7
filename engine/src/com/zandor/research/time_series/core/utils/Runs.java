package com.zandor.research.time_series.core.utils;

import java.util.Arrays;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Hands a function runs of values, each as long as takes about {@link #CALL_NANOS} to answer. A function in
 * Python answers a run in one call, since each call from Java hands Python's lock on, and each boxed number
 * costs a call too: together far more than a short function's work once other threads wait for that lock.
 * What a run costs depends mostly on the function, so one function keeps one {@code Runs}, and the length
 * that it settles at carries over to its next evaluation.
 */
public final class Runs {
    /**
     * Long enough that handing Python's lock on after a call hardly counts, which with other threads waiting
     * costs a thread switch, and no longer than Python's own turns between threads, so that a call in flight
     * soon ends.
     */
    public static final long CALL_NANOS = 5_000_000;

    public static final int FIRST_RUN = 1024, LONGEST_RUN = 1 << 16;

    /** Answers the positions from {@code from} up to, but without, {@code from + length}. */
    @FunctionalInterface
    public interface Run {
        void answer(int from, int length);
    }

    /** Answers a run as the function does: an {@code Object[]}, or an array of primitives. */
    @FunctionalInterface
    public interface Call {
        Object answer(int from, int length);
    }

    private final AtomicInteger wanted = new AtomicInteger(FIRST_RUN);

    /** How many values the next run should hold. */
    public int wanted() {
        return wanted.get();
    }

    /** Answers the positions from 0 up to {@code size}, in order, one run a call. */
    public void cover(int size, Run run) {
        for (int from = 0; from < size;) {
            int want = wanted.get(), left = size - from;
            // A short rest joins the run before it, rather than cost a call of its own.
            int length = left <= want + want / 2 ? left : want;
            answer(want, from, length, run);
            from += length;
        }
    }

    /**
     * The answers for the positions from 0 up to {@code size}, asked a run at a time; {@code what} says
     * what must hold of each answer.
     */
    public Object[] all(int size, Call call, String what) {
        Object[] results = new Object[size];
        cover(size, (from, length) -> copy(call.answer(from, length), length, what, results, from));
        return results;
    }

    /** Answers one run, {@code want} values having been asked for, and learns from its time. */
    public void answer(int want, int from, int length, Run run) {
        long start = System.nanoTime();
        run.answer(from, length);
        wanted.set(nextLength(want, length, System.nanoTime() - start));
    }

    /**
     * The length of the run after one of {@code length} values, {@code wanted} having been asked for, that
     * took {@code nanos}. A run that was cut short by the end of the values shows too little to grow on.
     */
    static int nextLength(int wanted, int length, long nanos) {
        if (nanos > 2 * CALL_NANOS) return (int) Math.max(1, length * CALL_NANOS / nanos);
        if (nanos < CALL_NANOS / 2 && length >= wanted) return Math.min(2 * wanted, LONGEST_RUN);
        return wanted;
    }

    /** The values as a {@code double[]} if all are doubles, else as they are. */
    public static Object numbers(Object[] values) {
        double[] numbers = new double[values.length];
        for (int i = 0; i < values.length; i++) {
            if (!(values[i] instanceof Double number)) return values;
            numbers[i] = number;
        }
        return numbers;
    }

    /** A run of values or its answer, given as an {@code Object[]} or an array of primitives, as objects. */
    public static Object[] boxed(Object values) {
        if (values instanceof Object[] objects) return objects;
        if (values instanceof double[] numbers) return Arrays.stream(numbers).boxed().toArray();
        if (values instanceof long[] numbers) return Arrays.stream(numbers).boxed().toArray();
        if (values instanceof boolean[] truths) {
            Object[] objects = new Object[truths.length];
            for (int i = 0; i < truths.length; i++) objects[i] = truths[i];
            return objects;
        }
        throw new IllegalArgumentException("not a run of values: " + values);
    }

    /** Copies the {@code length} answers to a run into {@code results} from {@code at} on. */
    public static void copy(Object answer, int length, String what, Object[] results, int at) {
        if (answer instanceof double[] numbers&& numbers.length == length) {
            for (int i = 0; i < length; i++) results[at + i] = numbers[i];
        } else {
            System.arraycopy(answers(answer, length, what), 0, results, at, length);
        }
    }

    /** The answers to a run of {@code length} values, as objects; {@code what} says what must hold. */
    public static Object[] answers(Object answer, int length, String what) {
        Checks.require(answer != null && answer.getClass().isArray(), what);
        Object[] answers = boxed(answer);
        Checks.require(answers.length == length, what);
        return answers;
    }
}
