#pragma once
// The application's one entry to the song player: plays a file and hands the player's loaded and
// ended reports to the main thread.
//
// Made on first use: takes the shared player (OrbiPlayerBase::Instance), initialises it and
// becomes the receiver of its reports. A report is logged ("OrbiPlayer Result::: {0}, {1}") on
// the player's thread and reaches the callback stored at the time it is delivered, on the main
// thread in the next frame (VxUtil::MainThreadInvoke, tags "OnLoadedContents" and
// "OnCompletedPlay"; its host must exist, as DalboVx makes sure). Main thread only, except the
// reports.
#include "core/Singleton.h"

#include "engine/core/AliveToken.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <string>

class OrbiPlayerBase;

class OrbiPlayerManager : public Singleton<OrbiPlayerManager> {
public:
    OrbiPlayerManager();
    // Detaches from the player; reports still under way are dropped.
    ~OrbiPlayerManager();

    // Replaces the callbacks of any earlier song. A missing file reports loaded(false) at once.
    void PlayContents(const std::string& filePath, std::function<void(bool)> onLoadedCallback,
                      std::function<void(bool)> onCompletedCallback);
    void Release();
    // Ends the song that plays; neither of its callbacks is told.
    void Stop();

private:
    engine::Handle<OrbiPlayerBase> _orbiPlayer;
    std::function<void(bool)> _loadedCallback;
    std::function<void(bool)> _completedCallback;
    // Deliveries queued for the main thread check it: the manager may be gone by then.
    engine::AliveToken _alive;
};
