package com.brelin.lib;

public final class PermissionResult {
    public final boolean _grantedOrDenined;
    public final String[] _granted;
    public final String[] _denined;

    public PermissionResult(boolean grantedOrDenined, String[] granted, String[] denined) {
        _grantedOrDenined = grantedOrDenined;
        _granted = granted;
        _denined = denined;
    }
}
