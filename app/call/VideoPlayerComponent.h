#pragma once
// The on-screen controls of the in-scene video player: play/pause, ±10 seconds, lock, the
// blue-light screen filter, and the elapsed and total time. The control and lock panels hide
// themselves 3 seconds after the last touch; a touch of the background (VideoPlayerBackground)
// closes open controls at once and opens closed ones.
//
// The display time and the open state are shared by every instance (one set of controls is on
// screen at a time; the progress bar and the background reach them through ResetDisplayTime).
// While locked the control panel stays hidden, whatever is touched; the lock panel still shows.
// When the picture is turned to fill the screen (a landscape video on a portrait screen), the
// controls' frame turns with it.
//
// Registered as "VideoPlayerComponent" (fields below; operations "OnClickPlay",
// "OnClickForward", "OnClickBackward", "OnClickLock" and "OnClickScreen" with on = true/false,
// "OnScreenTouch"). Main thread only.
#include "call/VideoPlayerManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class VideoPlayerComponent : public engine::Component, public VideoPlayerManager::Observer {
public:
    static constexpr float _maxDisplayTime = 3;
    static inline float _displayedTime = 3;
    static inline bool _openUIComponents = true;
    static inline bool _pressedBackground = false;

    // A background touch (true): open controls close at once, closed ones open for 3 seconds,
    // both in the next frame. Any other touch (false): the controls open for 3 seconds.
    static void ResetDisplayTime(bool pressedBackground);

    void OnClickPlay();
    void OnClickForward();
    void OnClickBackward();
    void OnClickLock(bool on);
    void OnClickScreen(bool on);
    void OnScreenTouch();
    bool IsLocked() const { return _lock; }

    void VideoPlayerPrepare() override {}
    void VideoPlayerPlay() override;
    void VideoPlayerDone() override;
    void VideoPlayerPause(bool pause) override;
    void VideoPlayerStop() override;
    void VideoPlayerError(const std::string& message) override;

    // Serialized.
    engine::Handle<engine::Text> _spendTimeText;
    engine::Handle<engine::Text> _totalTimeText;
    engine::Handle<engine::GameObject> _componentPanel;
    engine::Handle<engine::GameObject> _lockPanel;
    engine::Handle<engine::GameObject> _loadingObject;
    engine::Handle<engine::GameObject> _blueLightPanel;
    std::vector<engine::Handle<engine::GameObject>> _playObject;    // [0] play icon, [1] pause icon
    std::vector<engine::Handle<engine::GameObject>> _lockObject;    // [0] unlocked, [1] locked
    std::vector<engine::Handle<engine::GameObject>> _screenObject;  // [0] off, [1] on

    static constexpr float kSeekSeconds = 10;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The lock panel, and the control panel unless locked.
    void ShowPanels(bool show);
    void ShowPlaying(bool playing);
    void TurnWithThePicture();

    engine::Handle<VideoPlayerManager> _manager;
    bool _played = false;
    bool _lock = false;
    bool _screenOn = false;
};
