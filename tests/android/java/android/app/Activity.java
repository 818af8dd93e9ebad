package android.app;

import android.content.ContentResolver;
import android.content.Context;
import android.content.Intent;
import dalbo.test.CallLog;

// Stand-in of the Android framework class: runOnUiThread runs on a "ui" thread of its own.
public class Activity extends Context {
    private final ContentResolver resolver = new ContentResolver();

    public ContentResolver getContentResolver() {
        CallLog.record("Activity.getContentResolver()");
        return resolver;
    }

    public void sendBroadcast(Intent intent) { CallLog.record("Activity.sendBroadcast(" + intent + ")"); }

    public void runOnUiThread(Runnable action) throws InterruptedException {
        Thread ui = new Thread(action, "ui");
        ui.start();
        ui.join();
    }
}
