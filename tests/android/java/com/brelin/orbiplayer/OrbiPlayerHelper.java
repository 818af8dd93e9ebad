package com.brelin.orbiplayer;

import dalbo.test.CallLog;

// Stand-in of the native song player: records its calls; the test makes it report.
public final class OrbiPlayerHelper {
    private static OrbiPlayerHelper last;
    private static String failPlayWith;  // PlayContents throws this text when set

    public static void setFailPlayWith(String text) { failPlayWith = text; }

    private OrbiPlayerResultListener listener;

    public OrbiPlayerHelper() {
        CallLog.record("OrbiPlayerHelper()");
        last = this;
    }

    public void Init(OrbiPlayerResultListener listener) {
        CallLog.record("OrbiPlayerHelper.Init(" + (listener instanceof OrbiPlayerResultListener ? "OrbiPlayerResultListener" : "?") + ")");
        this.listener = listener;
    }

    public void PlayContents(String path) {
        CallLog.record("OrbiPlayerHelper.PlayContents(String:" + path + ")");
        if (failPlayWith != null) throw new IllegalStateException(failPlayWith);
    }

    // From a Java thread of its own, as the real player does; `dataForm` picks the report form.
    public static void reportLoaded(boolean success, String message, boolean dataForm) throws InterruptedException {
        CallLog.onOtherThread(() -> {
            if (dataForm) last.listener.onLoaded(new OrbiLoadedResult(success, message));
            else last.listener.onLoaded(success, message);
        });
    }

    public static void reportEnded(boolean endPlay, String message, boolean dataForm) throws InterruptedException {
        CallLog.onOtherThread(() -> {
            if (dataForm) last.listener.onResult(new OrbiPlayResult(endPlay, message));
            else last.listener.onResult(endPlay, message);
        });
    }
}
