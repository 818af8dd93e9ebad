/*
 * Checks a song's path, hands it to the shared player and brings the player's reports back to the
 * two stored callbacks. The constructor initialises the player before it installs the actions that
 * log and queue those reports. PlayContents stores both callbacks before anything can fail, so an
 * early failure and a later report both go through Report.
 */
#include "call/OrbiPlayerManager.h"

#include "call/OrbiPlayerBase.h"
#include "platform/MainThreadInvoke.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <system_error>

namespace {

// Calls a copy: the callback may replace the stored one while it runs.
void Report(const std::function<void(bool)>& callback, bool value) {
    // An empty callback makes the copy test false and nothing is called.
    if (const std::function<void(bool)> call = callback) call(value);
}

}  // namespace

OrbiPlayerManager::OrbiPlayerManager() : _orbiPlayer(OrbiPlayerBase::Instance()) {
    OrbiPlayerBase* player = _orbiPlayer.Get();
    if (!player) return;
    player->Init();
    // These run on the player's thread: they only log and queue; `this` is touched on the main
    // thread, and only while the manager lives.
    const engine::AliveWatch alive = _alive.Watch();
    // Each action copies its flag out of args into the queued closure, because args is only a
    // reference to the report being made.
    player->SetAction(
        [this, alive](const ResultOrbiLoadedEventArgs& args) {
            engine::log::Info("OrbiPlayer Result::: {0}, {1}", args.success, args.errorMessage);
            VxUtil::MainThreadInvoke::Add(
                [this, alive, success = args.success] {
                    if (alive) Report(_loadedCallback, success);
                },
                "OnLoadedContents");
        },
        [this, alive](const ResultOrbiEventArgs& args) {
            engine::log::Info("OrbiPlayer Result::: {0}, {1}", args.endPlay, args.errorMessage);
            VxUtil::MainThreadInvoke::Add(
                [this, alive, endPlay = args.endPlay] {
                    if (alive) Report(_completedCallback, endPlay);
                },
                "OnCompletedPlay");
        });
}

OrbiPlayerManager::~OrbiPlayerManager() {
    // The installed actions capture this, so empty ones replace them before the members are
    // destroyed.
    if (OrbiPlayerBase* player = _orbiPlayer.Get()) player->SetAction({}, {});
}

void OrbiPlayerManager::PlayContents(const std::string& filePath, std::function<void(bool)> onLoadedCallback,
                                     std::function<void(bool)> onCompletedCallback) {
    _loadedCallback = std::move(onLoadedCallback);
    _completedCallback = std::move(onCompletedCallback);
    OrbiPlayerBase* player = _orbiPlayer.Get();
    if (!player) {
        engine::log::Error("_orbiPlayer is null.");
        // Runs before PlayContents returns, whereas a player's report waits in the main-thread
        // queue. The completed callback is not called for a song that never started.
        Report(_loadedCallback, false);
        return;
    }
    // With an error_code the test does not throw: a path that cannot be examined gives false, as a
    // directory does.
    std::error_code error;
    if (!std::filesystem::is_regular_file(filePath, error)) {
        engine::log::Error("file does not exist::: {0}", filePath);
        Report(_loadedCallback, false);
        return;
    }
    player->PlayContents(filePath);
}

void OrbiPlayerManager::Stop() {
    // Emptied before the player stops, so a report already queued finds nothing to call.
    _loadedCallback = nullptr;
    _completedCallback = nullptr;
    if (OrbiPlayerBase* player = _orbiPlayer.Get()) player->Stop();
}

void OrbiPlayerManager::Release() {
    if (OrbiPlayerBase* player = _orbiPlayer.Get()) player->Release();
    else engine::log::Error("_orbiPlayer is null.");
}
