package android.content;

import android.net.Uri;

// Stand-in of the Android framework class.
public final class Intent {
    private final String action;
    private final Uri data;

    public Intent(String action, Uri data) {
        this.action = action;
        this.data = data;
    }

    @Override
    public String toString() { return "Intent(" + action + ", " + data + ")"; }
}
