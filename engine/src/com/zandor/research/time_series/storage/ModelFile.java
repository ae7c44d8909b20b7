package com.zandor.research.time_series.storage;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.PosixFileAttributeView;
import java.util.UUID;

/** Saves a stored model so that its file holds, at any moment, the old model or the new one. */
public final class ModelFile {
    private ModelFile() {}

    public static void replace(Path target, String text) throws IOException {
        if (Files.exists(target) && !Files.isRegularFile(target)) {
            throw new IOException(target + " is not a regular file");
        }
        // Beside the target, as a rename is atomic only within one file system. The path stays relative:
        // Java would make it absolute from the directory in which it started, whatever os.chdir has done.
        Path draft = Files.createFile(target.resolveSibling("." + UUID.randomUUID() + ".tmp"));
        try {
            keepPermissions(target, draft);
            Files.writeString(draft, text, StandardCharsets.US_ASCII, StandardOpenOption.WRITE,
                    StandardOpenOption.SYNC);
            Files.move(draft, target, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(draft);
        }
    }

    private static void keepPermissions(Path target, Path draft) throws IOException {
        PosixFileAttributeView view = Files.getFileAttributeView(draft, PosixFileAttributeView.class);
        if (view != null && Files.exists(target)) view.setPermissions(Files.getPosixFilePermissions(target));
    }
}
