package android.widget;

import android.content.Context;
import dalbo.test.CallLog;

// Stand-in of the Android framework class: shows are recorded with their thread.
public final class Toast {
    private final CharSequence text;
    private final int duration;

    private Toast(CharSequence text, int duration) {
        this.text = text;
        this.duration = duration;
    }

    public static Toast makeText(Context context, CharSequence text, int duration) {
        return new Toast(text, duration);
    }

    public void show() {
        CallLog.record("Toast.show(" + text + ", " + duration + ") on " + Thread.currentThread().getName());
    }
}
