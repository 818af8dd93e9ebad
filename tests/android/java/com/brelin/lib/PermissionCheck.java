package com.brelin.lib;

import dalbo.test.CallLog;

// Stand-in of the native permission component: records the calls; the test makes it answer.
public final class PermissionCheck {
    private static PermissionCheck last;
    private PermissionResultListener listener;

    public PermissionCheck() {
        CallLog.record("PermissionCheck()");
        last = this;
    }

    public void Init(PermissionResultListener listener) {
        CallLog.record("PermissionCheck.Init(" + (listener instanceof PermissionResultListener ? "PermissionResultListener" : "?") + ")");
        this.listener = listener;
    }

    public void checkPermissions(String rationale, String[] permissions) {
        CallLog.record("PermissionCheck.checkPermissions(String:" + rationale + ", String[]:" + String.join(",", permissions) + ")");
    }

    // Answers from a Java thread of its own, in the plain or the data-object form.
    public static void answer(boolean grantedOrDenined, String[] granted, String[] denied, boolean dataForm)
        throws InterruptedException {
        CallLog.onOtherThread(() -> {
            if (dataForm) last.listener.onResult(new PermissionResult(grantedOrDenined, granted, denied));
            else last.listener.onResult(grantedOrDenined, granted, denied);
        });
    }
}
