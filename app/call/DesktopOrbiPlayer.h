#pragma once
// The song player of the desktop build: plays the file full screen (a RawImage on a canvas of its
// own, drawn over everything but the song's controls), with libmpv through the engine's
// VideoPlayer. Like a
// device's player it reports from a thread of its own, through its result listener: loaded
// once the file is ready (or failed to load), ended when it has played to its end (or broke
// off with an error). The picture hides again at the end.
//
// Made on first use on a scene object "DesktopOrbiPlayer" kept across scene loads (log
// "DesktopOrbiPlayer Instance!!!"). Init makes the listener and attaches the player's
// handlers; Release detaches them (playing goes on; its reports are then dropped). Registered as
// "DesktopOrbiPlayer". Main thread only, except the reports.
#include "call/OrbiPlayerBase.h"
#include "call/OrbiPlayerResultListener.h"
#include "call/OrbiReportThread.h"

#include "engine/scene/Object.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class VideoPlayer;
}  // namespace engine

class DesktopOrbiPlayer : public OrbiPlayerBase {
public:
    static DesktopOrbiPlayer& Instance();

    void Init() override;
    void Stop() override;
    void PlayContents(const std::string& filePath) override;
    void Release() override;

    // The full-screen picture's object (shown while a song plays).
    engine::GameObject* Screen() const { return _screen.Get(); }

protected:
    void Awake() override;

private:
    void OnPrepared();
    void OnEnded();
    void OnError(const std::string& message);
    void Close();

    std::shared_ptr<OrbiPlayerResultListener> resultListener;
    OrbiPlayerResultListener::HandlerId _loadedHandler;
    OrbiPlayerResultListener::HandlerId _resultHandler;
    engine::Handle<engine::GameObject> _screen;
    engine::Handle<engine::VideoPlayer> _video;
    bool _loaded = false;  // the song playing has reported loaded
    // Last: its thread ends (after its last report) before the rest of the player goes.
    OrbiReportThread _reports;
};
