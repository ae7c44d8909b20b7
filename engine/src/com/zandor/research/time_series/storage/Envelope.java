package com.zandor.research.time_series.storage;

import java.nio.charset.StandardCharsets;
import java.util.HexFormat;
import java.util.zip.CRC32;

/**
 * The first and last line of a stored model: what it is, and a checksum of all before. Between them
 * stands one field a line, a name and a value, in ASCII.
 */
final class Envelope {
    private static final int VERSION = 1;

    private Envelope() {}

    static String seal(String kind, CharSequence fields) {
        String content = header(kind) + fields;
        return content + trailer(content);
    }

    /** The fields of a text that is whole, and of this kind and version. */
    static String open(String kind, String text) {
        String header = header(kind);
        if (text == null || !text.startsWith(header)) {
            throw new IllegalArgumentException("the text is not a stored " + kind + " of version " + VERSION);
        }
        String content = text.substring(0, text.lastIndexOf('\n', text.length() - 2) + 1);
        if (!text.equals(content + trailer(content))) {
            throw new IllegalArgumentException("the stored " + kind + " is truncated or corrupted");
        }
        return content.substring(header.length());
    }

    private static String header(String kind) {
        return "velbrin " + kind + " " + VERSION + "\n";
    }

    private static String trailer(String content) {
        CRC32 checksum = new CRC32();
        checksum.update(content.getBytes(StandardCharsets.UTF_8));
        return "crc32 " + HexFormat.of().toHexDigits((int) checksum.getValue()) + "\n";
    }
}
