package com.zandor.research.time_series.core.utils;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.LockSupport;

/**
 * The one way from the engine into Python, which the package closes as the interpreter exits.
 *
 * <p>At exit JPype frees what its callbacks need without waiting for those in flight, and a daemon thread
 * that is inside one, or enters one afterwards, then aborts the process or holds Python's lock at the JVM's
 * last safepoint for ever. So every object that Python implements reaches the engine wrapped, and each
 * call into it passes here. Once closed, the gate lets only the closing thread through: the interpreter's
 * own exit code may still compute with series. Any other thread gives up its call in flight and waits for
 * ever if it is a daemon, as Python ends daemon threads anyway; a thread that Java would wait for gets an
 * exception instead.
 */
public final class PythonGate {
    /** Threads inside a call into Python, each counted once however deeply its calls nest. */
    private static final AtomicInteger threadsInside = new AtomicInteger();

    private static final ThreadLocal<int[]> depth = ThreadLocal.withInitial(() -> new int[1]);
    private static final Object drained = new Object();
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

    /**
     * Lets the calling thread on while the gate is open, or if it closed it; parks or refuses any other, as
     * a call into Python would. For Python code that is about to start work in the engine.
     */
    public static void admit() {
        enter();
        leave();
    }

    /**
     * Closes the gate for every thread but the calling one, and waits, at most {@code millis}, until no
     * other thread is inside a call into Python.
     */
    public static void close(long millis) {
        closer = Thread.currentThread();
        int own = depth.get()[0] > 0 ? 1 : 0;
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(millis);
        synchronized (drained) {
            for (long left; threadsInside.get() > own && (left = deadline - System.nanoTime()) > 0;) {
                try {
                    // Bounded, so that a wake-up lost between a count and its notice costs little.
                    drained.wait(Math.max(1, Math.min(10, TimeUnit.NANOSECONDS.toMillis(left))));
                } catch (InterruptedException interrupted) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    private static void enter() {
        int[] calls = depth.get();
        if (calls[0]++ == 0) threadsInside.incrementAndGet();
        // Counted before the gate is read, and closed before the count is read: a thread either sees
        // the gate closed, or the closer sees it inside.
        Thread closing = closer;
        if (closing != null && closing != Thread.currentThread()) refuse(calls);
    }

    private static void leave() {
        int[] calls = depth.get();
        if (--calls[0] == 0 && threadsInside.decrementAndGet() == 0 && closer != null) {
            synchronized (drained) {
                drained.notifyAll();
            }
        }
    }

    private static void refuse(int[] calls) {
        if (!Thread.currentThread().isDaemon()) {
            leave();
            throw new IllegalStateException("Python is exiting, and takes no more calls from the engine");
        }
        calls[0] = 1;
        leave();
        for (;;) LockSupport.park(drained);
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
            enter();
            try {
                // A default method goes to Python too, as one call, however many it makes there.
                return method.invoke(target, arguments);
            } catch (InvocationTargetException failure) {
                throw failure.getCause();
            } finally {
                leave();
            }
        }
    }
}
