package dalbo.test;

import android.app.Activity;
import dalbo.engine.EnginePlayer;
import dalbo.engine.NativeMessages;

// Stand-in of the application's activity with the maker's methods.
public final class TestActivity extends Activity {
    public static long availableInternalMemory = 123456789012L;
    private final boolean call;
    private final String contentsId;

    private TestActivity(boolean call, String contentsId) {
        this.call = call;
        this.contentsId = contentsId;
    }

    // Becomes the current activity, as the host's activity does in onCreate; a null id
    // leaves no activity.
    public static void install(boolean call, String contentsId) {
        EnginePlayer.currentActivity = contentsId == null ? null : new TestActivity(call, contentsId);
    }

    public boolean isCall() {
        CallLog.record("Activity.isCall()");
        return call;
    }

    public String getContentsId() {
        CallLog.record("Activity.getContentsId()");
        return contentsId;
    }

    public void showSpinner(String message, boolean show) {
        CallLog.record("Activity.showSpinner(String:" + message + ", boolean:" + show + ")");
    }

    public static long getAvailableInternalMemorySize() {
        CallLog.record("Activity.getAvailableInternalMemorySize()");
        return availableInternalMemory;
    }

    // The system reports an address opened, through the engine's message path.
    public static void openUrl(String url) throws InterruptedException {
        CallLog.onOtherThread(() -> NativeMessages.send("AOSInterpreter", "URLOpened", url));
    }

    public static void permissionAnswer(String text) { NativeMessages.send("AOSInterpreter", "PermissionListener", text); }
}
