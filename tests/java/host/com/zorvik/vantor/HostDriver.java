package com.zorvik.vantor;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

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

    /** A loader that sees only `classDir`: the class path's host class stays out of sight. */
    public static ClassLoader isolatedLoader(String classDir) throws Exception {
        return new URLClassLoader(new URL[] {new File(classDir).toURI().toURL()}, null);
    }

    public static Class<?> hostClassOf(ClassLoader loader) throws ClassNotFoundException {
        return loader.loadClass("com.zorvik.vantor.Tessaro");
    }
}
