package dalbo.test;

import java.util.ArrayList;
import java.util.List;

// Every call the stand-ins receive, in order, as "Class.method(arguments)" with each argument's
// Java type: "PlayContents(String:/a.mp4)".
public final class CallLog {
    private static final List<String> entries = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String entry) {
        entries.add(entry);
    }

    // The calls so far; the log starts again empty.
    public static synchronized String[] take() {
        String[] taken = entries.toArray(new String[0]);
        entries.clear();
        return taken;
    }

    // Runs `report` on a new Java thread and waits for it: an answer from the native side's
    // own thread.
    public static void onOtherThread(Runnable report) throws InterruptedException {
        Thread thread = new Thread(report, "stand-in reporter");
        thread.start();
        thread.join();
    }
}
