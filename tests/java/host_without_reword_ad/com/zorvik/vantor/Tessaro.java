package com.zorvik.vantor;

import java.util.ArrayList;
import java.util.List;

/** An older host class that cannot play rewarded videos: it has no showRewordAD. */
public final class Tessaro {
    private static final List<String> calls = new ArrayList<>();

    private Tessaro() {}

    public static void showAdvertisment() { calls.add("showAdvertisment"); }

    public static void moreGame() { calls.add("moreGame"); }

    public static void exitGame() { calls.add("exitGame"); }

    /** The host calls made since the last look, in order, comma-separated. */
    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }
}
