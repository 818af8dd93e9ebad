package com.brelin.orbiplayer;

public final class OrbiLoadedResult {
    private final boolean _success;
    private final String _errorMessage;

    public OrbiLoadedResult(boolean success, String errorMessage) {
        _success = success;
        _errorMessage = errorMessage;
    }
}
