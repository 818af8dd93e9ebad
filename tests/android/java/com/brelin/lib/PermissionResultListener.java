package com.brelin.lib;

// The permission component's answer, in both forms.
public interface PermissionResultListener {
    void onResult(boolean grantedOrDenined, String[] granted, String[] denined);
    void onResult(PermissionResult result);
}
