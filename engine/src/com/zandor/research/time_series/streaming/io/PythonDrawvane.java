package com.zandor.research.time_series.streaming.io;

import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.PythonGate;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.function.Supplier;

/** Pulls from a stream through Python's two functions: one polls for messages, the other parses one. */
public final class PythonDrawvane {
    private final UnaryMapFunction parser;
    private final Supplier<List<?>> poll;

    public PythonDrawvane(UnaryMapFunction parser, Supplier<List<?>> poll) {
        this.parser = PythonGate.guard(parser);
        this.poll = PythonGate.guard(poll);
    }

    public Optional<?> parse(Object message) {
        return (Optional<?>) parser.evaluate(message);
    }

    /** Polls once, and skips the messages that cannot be parsed. */
    public List<?> read() {
        List<Object> parsed = new ArrayList<>();
        for (Object message : poll.get()) parse(message).ifPresent(parsed::add);
        return parsed;
    }
}
