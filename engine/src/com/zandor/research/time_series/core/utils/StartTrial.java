package com.zandor.research.time_series.core.utils;

import java.io.File;
import java.lang.management.ManagementFactory;
import java.lang.management.MemoryPoolMXBean;
import java.lang.management.MemoryUsage;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.jar.JarFile;
import java.util.zip.ZipEntry;

/**
 * Tries, in a JVM of its own, whether the engine can start with the options that this JVM was given.
 *
 * <p>A heap or a metaspace too small for the engine fails its start inside the process that starts it, or
 * keeps the collector busy there for minutes, and a process cannot start a JVM twice. So the bridge first
 * runs this class with the same options. It loads every class of the engine, sets the heap's reserves aside,
 * and then holds the room that JPype and the first series take beside them: its index of the runtime's
 * packages, its wrappers of classes, the classes that it loads and generates. Where that does not fit, it
 * prints Java's error and exits with status 1, as the launcher does for the options that it refuses.
 */
public final class StartTrial {
    // Measured after a first series in a large heap, less what this class holds by then: 8.9 MB live beside
    // the reserves against 3.2 MB here, and 3.1 MB of metaspace against 1.1 MB.
    private static final int HEAP_BESIDE = 5 << 20;
    private static final long METASPACE_BESIDE = 2L << 20;
    // Small enough that no block needs contiguous regions of the collector's own.
    private static final int BLOCK = 64 << 10;

    private StartTrial() {}

    public static void main(String[] arguments) throws Exception {
        List<byte[]> beside = new ArrayList<>();
        try {
            ClassLoader loader = StartTrial.class.getClassLoader();
            File jar = new File(StartTrial.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            try (JarFile classes = new JarFile(jar)) {
                for (Enumeration<? extends ZipEntry> entries = classes.entries();
                        entries.hasMoreElements();) {
                    String name = entries.nextElement().getName();
                    if (name.endsWith(".class") && !name.endsWith("module-info.class"))
                        Class.forName(name.substring(0, name.length() - 6).replace('/', '.'), false, loader);
                }
            }
            Class.forName(Heap.class.getName(), true, loader);
            for (int held = 0; held < HEAP_BESIDE; held += BLOCK) beside.add(new byte[BLOCK]);
            checkMetaspace();
        } catch (OutOfMemoryError error) {
            beside.clear();
            refuse(error.toString());
        } catch (ExceptionInInitializerError error) {
            if (!(error.getCause() instanceof OutOfMemoryError)) throw error;
            beside.clear();
            refuse(error.getCause().toString());
        }
    }

    private static void checkMetaspace() {
        for (MemoryPoolMXBean pool : ManagementFactory.getMemoryPoolMXBeans()) {
            if (!pool.getName().equals("Metaspace")) continue;
            MemoryUsage usage = pool.getUsage();
            // Without MaxMetaspaceSize there is no bound.
            if (usage.getMax() >= 0 && usage.getMax() - usage.getUsed() < METASPACE_BESIDE)
                refuse(String.format(
                        "Metaspace too small: the engine needs about %d KB of it, and MaxMetaspaceSize allows %d KB",
                        (usage.getUsed() + METASPACE_BESIDE) >> 10, usage.getMax() >> 10));
        }
    }

    private static void refuse(String reason) {
        System.err.println(reason);
        System.err.flush();
        // Without the shutdown's hooks, whose classes might not fit where the metaspace has run out.
        Runtime.getRuntime().halt(1);
    }
}
