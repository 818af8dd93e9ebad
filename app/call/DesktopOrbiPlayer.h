#pragma once
// The song player of the desktop build: it plays the file on the in-scene video player
// (VideoPlayerManager), so a song shows full screen with the same picture and controls (play and
// pause, ten seconds back and forward, the progress bar, the lock and the screen filter) as any
// video of the app. Like a device's player it reports from a thread of its own, through its
// result listener: loaded once the video plays (or failed to load), ended when it has played to
// its end (or broke off with an error).
//
// Made on first use on a scene object "DesktopOrbiPlayer" kept across scene loads (log
// "DesktopOrbiPlayer Instance!!!"). Init makes the listener and attaches the player's
// handlers; Release detaches them (playing goes on; its reports are then dropped). Registered as
// "DesktopOrbiPlayer". Main thread only, except the reports.
#include "call/OrbiPlayerBase.h"
#include "call/OrbiPlayerResultListener.h"
#include "call/OrbiReportThread.h"
#include "call/VideoPlayerManager.h"

#include "engine/scene/Object.h"

#include <memory>
#include <string>

class DesktopOrbiPlayer : public OrbiPlayerBase, public VideoPlayerManager::Observer {
public:
    static DesktopOrbiPlayer& Instance();

    void Init() override;
    void Stop() override;
    void PlayContents(const std::string& filePath) override;
    void Release() override;

    // The video player's events, turned into the song's reports while a song plays.
    void VideoPlayerPrepare() override {}
    void VideoPlayerPlay() override;
    void VideoPlayerDone() override;
    void VideoPlayerPause(bool) override {}
    void VideoPlayerStop() override;
    void VideoPlayerError(const std::string& message) override;

protected:
    void OnDestroy() override;

private:
    enum class Song { None, Loading, Playing };

    std::shared_ptr<OrbiPlayerResultListener> resultListener;
    OrbiPlayerResultListener::HandlerId _loadedHandler;
    OrbiPlayerResultListener::HandlerId _resultHandler;
    engine::Handle<VideoPlayerManager> _video;
    Song _song = Song::None;  // what the video player plays for us
    // Last: its thread ends (after its last report) before the rest of the player goes.
    OrbiReportThread _reports;
};
