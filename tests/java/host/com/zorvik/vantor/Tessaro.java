package com.zorvik.vantor;

import java.util.ArrayList;
import java.util.List;

/** A stand-in for the phone's host class: it records every call the game makes. */
public final class Tessaro {
    private static final List<String> calls = new ArrayList<>();
    private static String throwingMethod = "";
    private static int answerOnShow = HostDriver.NO_ANSWER;

    private Tessaro() {}

    public static void showAdvertisment() { record("showAdvertisment"); }

    public static void moreGame() { record("moreGame"); }

    public static void exitGame() { record("exitGame"); }

    public static void showRewordAD() {
        record("showRewordAD");
        // A host that cannot play a video answers at once, from inside the request.
        if (answerOnShow != HostDriver.NO_ANSWER) closeRewordAD(answerOnShow);
    }

    public static native void tellRewordADOK();

    public static native void closeRewordAD(int result);

    static void throwFrom(String method) { throwingMethod = method; }

    static void answerWhenShown(int result) { answerOnShow = result; }

    static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    static void reset() {
        calls.clear();
        throwingMethod = "";
        answerOnShow = HostDriver.NO_ANSWER;
    }

    private static void record(String method) {
        calls.add(method);
        if (method.equals(throwingMethod)) throw new IllegalStateException(method + " failed on purpose");
    }
}
