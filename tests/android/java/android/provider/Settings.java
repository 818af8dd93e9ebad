package android.provider;

import android.content.ContentResolver;
import dalbo.test.CallLog;

// Stand-in of the Android framework class: the secure settings hold an "android_id".
public final class Settings {
    private Settings() {}

    public static final class Secure {
        public static String androidId = "8af3c2d1e5b7a904";

        private Secure() {}

        public static String getString(ContentResolver resolver, String name) {
            CallLog.record("Settings$Secure.getString(ContentResolver, String:" + name + ")");
            if (resolver == null) throw new NullPointerException("resolver");
            return "android_id".equals(name) ? androidId : null;
        }
    }
}
