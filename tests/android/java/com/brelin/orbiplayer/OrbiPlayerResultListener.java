package com.brelin.orbiplayer;

// The song player's reports, in both forms.
public interface OrbiPlayerResultListener {
    void onLoaded(boolean success, String errorMessage);
    void onLoaded(OrbiLoadedResult result);
    void onResult(boolean endPlay, String errorMessage);
    void onResult(OrbiPlayResult result);
}
