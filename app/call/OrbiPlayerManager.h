#pragma once
// The application's one entry to the song player: plays a file and hands the player's loaded and
// ended reports to the main thread.
// (Being built: the declarations below are the part other classes use.)
#include "core/Singleton.h"

#include <functional>
#include <string>

class OrbiPlayerManager : public Singleton<OrbiPlayerManager> {
public:
    // Replaces the callbacks of any earlier song. A missing file reports loaded(false) at once.
    void PlayContents(const std::string& filePath, std::function<void(bool)> onLoadedCallback,
                      std::function<void(bool)> onCompletedCallback);
    void Release();

private:
    std::function<void(bool)> _loadedCallback;
    std::function<void(bool)> _completedCallback;
};
