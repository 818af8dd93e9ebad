package com.brelin.orbiplayer;

public final class OrbiPlayResult {
    private final boolean _endPlay;
    private final String _errorMessage;

    public OrbiPlayResult(boolean endPlay, String errorMessage) {
        _endPlay = endPlay;
        _errorMessage = errorMessage;
    }
}
