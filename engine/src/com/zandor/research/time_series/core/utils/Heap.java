package com.zandor.research.time_series.core.utils;

import java.lang.management.ManagementFactory;
import java.lang.management.MemoryPoolMXBean;
import java.lang.management.MemoryType;
import java.lang.ref.SoftReference;
import java.lang.reflect.Field;

/**
 * Room kept in the heap, so that running out of it is reported at once.
 *
 * <p>In a heap that is full but for a little, each small allocation costs a full collection. JPype allocates
 * as it converts each value and as it builds the text of an {@link OutOfMemoryError}, so a value that nearly
 * fills the heap would keep the collector busy for minutes. Two reserves prevent that. The first is held
 * softly, so the collector frees it before failing an allocation; the bridge asks {@link #exhausted} between
 * values, and finds the heap exhausted where that reserve cannot be taken back. The second is then let go,
 * which leaves the failure room to cross to Python once the work that filled the heap has been dropped.
 *
 * <p>The collector frees the first reserve only where it would otherwise fail, and it may instead go on
 * collecting for ever, each time freeing a little of what Python lets go of. So the heap counts as exhausted
 * too where its collections leave less than a reserve free beyond both.
 */
public final class Heap {
    private static final int RESERVE =
            (int) Math.min(32L << 20, Math.max(1L << 20, Runtime.getRuntime().maxMemory() / 32));

    private static final int RECOVERY_TRIES = 4;
    private static final long RECOVERY_PAUSE_MILLIS = 50;

    private static volatile SoftReference<byte[]> trigger = new SoftReference<>(new byte[RESERVE]);
    private static byte[] room = new byte[RESERVE];
    private static final MemoryPoolMXBean TENURED = tenured();
    private static Object referenceQueue;

    private Heap() {}

    /**
     * JPype's queue of references, whose thread lets Python free the objects that the engine no longer
     * holds. That thread dies where an allocation fails in it, so each recovery starts it again.
     */
    public static synchronized void watch(Object queue) {
        referenceQueue = queue;
    }

    /** Whether the heap has run out. Cheap unless it is nearly full. */
    public static boolean exhausted() {
        return (trigger.get() == null || crowded()) && !recover();
    }

    /** Takes the reserves back where the heap has room for them, and says whether it had. */
    public static synchronized boolean recover() {
        try {
            // The last collection may have been long ago, and much of what it kept freed since; and what
            // Python has just let go of may take a moment to reach the collector, through JPype's queue.
            for (int tries = 0; crowded(); tries++) {
                if (tries == RECOVERY_TRIES) throw new OutOfMemoryError();
                if (tries > 0) Thread.sleep(RECOVERY_PAUSE_MILLIS);
                System.gc();
            }
            if (room == null) room = new byte[RESERVE];
            if (trigger.get() == null) trigger = new SoftReference<>(new byte[RESERVE]);
        } catch (OutOfMemoryError full) {
            room = null;
            return false;
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            return false;
        }
        reviveReferenceQueue();
        return true;
    }

    /** Whether the last collection of the pool that holds what lives long left less than a reserve free. */
    private static boolean crowded() {
        return TENURED != null && TENURED.isCollectionUsageThresholdExceeded();
    }

    /** The collected pool that can grow largest: the old generation, which the reserves live in. */
    private static MemoryPoolMXBean tenured() {
        MemoryPoolMXBean largest = null;
        for (MemoryPoolMXBean pool : ManagementFactory.getMemoryPoolMXBeans()) {
            if (pool.getType() != MemoryType.HEAP || !pool.isCollectionUsageThresholdSupported()) continue;
            if (largest == null || pool.getUsage().getMax() > largest.getUsage().getMax()) largest = pool;
        }
        if (largest == null || largest.getUsage().getMax() <= RESERVE) return null;
        largest.setCollectionUsageThreshold(largest.getUsage().getMax() - RESERVE);
        return largest;
    }

    private static void reviveReferenceQueue() {
        Object queue = referenceQueue;
        if (queue == null) return;
        try {
            Field field = queue.getClass().getDeclaredField("queueThread");
            field.setAccessible(true);
            // JPype stops the queue under its monitor, and so its exit never sees a thread started here.
            synchronized (queue) {
                Thread thread = (Thread) field.get(queue);
                boolean running = (Boolean) queue.getClass().getMethod("isRunning").invoke(queue);
                if (running && thread != null && !thread.isAlive())
                    queue.getClass().getMethod("start").invoke(queue);
            }
        } catch (ReflectiveOperationException | RuntimeException other) {
            // Another release of JPype, built otherwise: its objects are then freed as it frees them.
        }
    }
}
