package com.zandor.research.time_series.core.utils;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The one way from the engine into Python, which the package closes as the interpreter exits.
 *
 * <p>At exit JPype frees what its callbacks need, so every object that Python implements reaches the engine
 * wrapped, and each call into it passes here. Once closed, the gate lets only the closing thread through:
 * the interpreter's own exit code may still compute with series. Any other thread gets an exception at
 * once, and so comes back out of the engine to Python, which ends it; the package waits for that before
 * JPype shuts down.
 */
public final class PythonGate {
    private static volatile Thread closer;

    private PythonGate() {}

    /** {@code target} itself, or, if Python implements it, the same interfaces through the gate. */
    @SuppressWarnings("unchecked")
    public static <T> T guard(T target) {
        if (target == null || !Proxy.isProxyClass(target.getClass())) return target;
        InvocationHandler handler = Proxy.getInvocationHandler(target);
        if (handler instanceof Guarded || !handler.getClass().getName().startsWith("org.jpype."))
            return target;
        Class<?> type = target.getClass();
        return (T) Proxy.newProxyInstance(type.getClassLoader(), type.getInterfaces(), new Guarded(target));
    }

    /** Closes the gate for every thread but the calling one. */
    public static void close() {
        closer = Thread.currentThread();
    }

    private static void check() {
        Thread closing = closer;
        if (closing != null && closing != Thread.currentThread())
            throw new IllegalStateException("Python is exiting, and takes no more calls from the engine");
    }

    private record Guarded(Object target) implements InvocationHandler {
        @Override
        public Object invoke(Object proxy, Method method, Object[] arguments) throws Throwable {
            if (method.getDeclaringClass() == Object.class) {
                switch (method.getName()) {
                    case "equals":
                        return proxy == arguments[0];
                    case "hashCode":
                        return System.identityHashCode(proxy);
                    default:
                        break;
                }
            }
            check();
            try {
                // A default method goes to Python too, as one call, however many it makes there.
                return method.invoke(target, arguments);
            } catch (InvocationTargetException failure) {
                // JPype before 1.5 does not run a default method that the Python object lacks, and says so
                // before calling Python: the default then runs here, and calls the object through the gate.
                if (method.isDefault() && failure.getCause() instanceof NoSuchMethodError missing
                        && missing.getMessage() != null
                        && method.getName().equals(missing.getMessage().strip())) {
                    return InvocationHandler.invokeDefault(proxy, method, arguments);
                }
                throw failure.getCause();
            }
        }
    }
}
