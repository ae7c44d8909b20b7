package com.zandor.research.time_series.transforms.utils.python;

import com.zandor.research.time_series.core.functions.BinaryMapFunction;
import com.zandor.research.time_series.core.functions.FilterFunction;
import com.zandor.research.time_series.core.functions.UnaryMapFunction;
import com.zandor.research.time_series.core.utils.Checks;
import com.zandor.research.time_series.core.utils.Values;

/** Functions of a value that the engine evaluates without calling Python. */
public final class Expressions {
    /** A class and not an interface, so that JPype takes no Python object for one. */
    public record Expression(UnaryMapFunction body) implements UnaryMapFunction {
        @Override
        public Object evaluate(Object value) {
            return body.evaluate(value);
        }
    }

    private Expressions() {}

    public static Expression id() {
        return new Expression(value -> value);
    }

    /** Each operand is an expression or a constant. */
    public static Expression eq(Object a, Object b) {
        Expression left = operand(a);
        Expression right = operand(b);
        return new Expression(value -> Values.equal(left.evaluate(value), right.evaluate(value)));
    }

    public static FilterFunction toFilterFunction(Expression expression) {
        return Checks.given(expression, "expression")::evaluate;
    }

    public static BinaryMapFunction toBinaryMapWithIndexFunction(Expression expression) {
        Checks.given(expression, "expression");
        return (value, index) -> expression.evaluate(value);
    }

    private static Expression operand(Object operand) {
        return operand instanceof Expression expression ? expression : new Expression(value -> operand);
    }
}
