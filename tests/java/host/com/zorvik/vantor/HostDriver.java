package com.zorvik.vantor;

/** Plays the host's part in the tests: answers through the game's two native entry points. */
public final class HostDriver {
    static final int NO_ANSWER = Integer.MIN_VALUE;

    private HostDriver() {}

    /** The test program stands in for the game's native library. */
    public static void loadGame() { System.loadLibrary("tessaro"); }

    public static void reportVideoReady() { Tessaro.tellRewordADOK(); }

    public static void finishVideo(int result) { Tessaro.closeRewordAD(result); }

    /** From now on showRewordAD answers with `result` before it returns. */
    public static void answerWhenShown(int result) { Tessaro.answerWhenShown(result); }

    public static void throwFrom(String method) { Tessaro.throwFrom(method); }

    /** The host calls made since the last look, in order, comma-separated. */
    public static String takeCalls() { return Tessaro.takeCalls(); }

    public static void reset() { Tessaro.reset(); }
}
