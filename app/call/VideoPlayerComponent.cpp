/*
 * Shows the video controls, hides them after a time without use and passes play and seek clicks to
 * VideoPlayerManager. The click handlers restart the display time, and Update counts it down,
 * applies background presses and refreshes the time labels. VideoPlayerPlay sets _played, while
 * the done, stop and error calls clear it, and Update does nothing without it. _openUIComponents
 * holds whether the controls are wanted; ShowPanels switches the panels themselves.
 */
#include "call/VideoPlayerComponent.h"

#include "core/VxFunction.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

const engine::ComponentRegistration<VideoPlayerComponent> kRegistration("VideoPlayerComponent", [](auto& type) {
    type.Field("_spendTimeText", &VideoPlayerComponent::_spendTimeText)
        .Field("_totalTimeText", &VideoPlayerComponent::_totalTimeText)
        .Field("_componentPanel", &VideoPlayerComponent::_componentPanel)
        .Field("_lockPanel", &VideoPlayerComponent::_lockPanel)
        .Field("_loadingObject", &VideoPlayerComponent::_loadingObject)
        .Field("_blueLightPanel", &VideoPlayerComponent::_blueLightPanel)
        .Field("_playObject", &VideoPlayerComponent::_playObject)
        .Field("_lockObject", &VideoPlayerComponent::_lockObject)
        .Field("_screenObject", &VideoPlayerComponent::_screenObject)
        .Operation("OnClickPlay", &VideoPlayerComponent::OnClickPlay)
        .Operation("OnClickForward", &VideoPlayerComponent::OnClickForward)
        .Operation("OnClickBackward", &VideoPlayerComponent::OnClickBackward)
        .Operation("OnClickLock", &VideoPlayerComponent::OnClickLock)
        .Operation("OnClickScreen", &VideoPlayerComponent::OnClickScreen)
        .Operation("OnScreenTouch", &VideoPlayerComponent::OnScreenTouch);
});

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

bool IsActive(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* target = object.Get();
    // A missing object counts as inactive, so absent panels do not keep the countdown running.
    return target && target->ActiveSelf();
}

// Shows the first of a pair of icons, or the second.
void ShowOneOf(const std::vector<engine::Handle<engine::GameObject>>& pair, bool second) {
    // The size checks accept a pair with one icon or none: what is there is switched, the rest is
    // skipped.
    if (pair.size() > 0) SetActive(pair[0], !second);
    if (pair.size() > 1) SetActive(pair[1], second);
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
    if (engine::Text* target = label.Get()) target->text = std::move(text);
}

}  // namespace

void VideoPlayerComponent::ResetDisplayTime(bool pressedBackground) {
    if (pressedBackground) {
        // Flips the wanted state only: opening grants the full display time, closing sets it to 0.
        // The panels change in the next Update, which _pressedBackground tells to act.
        _openUIComponents = !_openUIComponents;
        _displayedTime = _openUIComponents ? _maxDisplayTime : 0;
        _pressedBackground = true;
    } else {
        _displayedTime = _maxDisplayTime;
        _openUIComponents = true;
    }
}

void VideoPlayerComponent::Awake() {
    SetText(_spendTimeText, "00:00");
    SetText(_totalTimeText, "00:00");
    _manager = &VideoPlayerManager::Instance();
    _manager->RegisterObserver(this);
}

void VideoPlayerComponent::OnDestroy() {
    // If the manager is already gone the handle gives null, and there is nothing to unregister
    // from.
    if (VideoPlayerManager* manager = _manager.Get()) manager->UnregisterObserver(this);
}

void VideoPlayerComponent::ShowPanels(bool show) {
    SetActive(_lockPanel, show);
    // While locked, showing brings up the lock panel alone, which leaves the play and seek
    // controls out of reach.
    SetActive(_componentPanel, show && !_lock);
}

void VideoPlayerComponent::ShowPlaying(bool playing) { ShowOneOf(_playObject, playing); }

void VideoPlayerComponent::Update() {
    if (!_played) return;
    // A press is applied in a frame that does not count down, and the flag is cleared so that it
    // acts once.
    if (_pressedBackground) {
        ShowPanels(_openUIComponents);
        _pressedBackground = false;
    } else if (IsActive(_componentPanel) || IsActive(_lockPanel)) {
        // Either panel keeps the count going, so the lock panel of a locked player times out too.
        // The time can pass below zero: 0.1 left less a 0.25 second frame is -0.15, hence the test
        // for <= 0.
        _displayedTime -= engine::Time::DeltaTime();
        if (_displayedTime <= 0) {
            ShowPanels(false);
            _openUIComponents = false;  // closed now: the next background touch opens them
        }
    } else if (_openUIComponents) {
        // The controls are wanted but neither panel shows, as after ResetDisplayTime(false) on
        // hidden ones.
        ShowPanels(true);
    }
    if (VideoPlayerManager* manager = _manager.Get()) {
        // Refreshed even while the controls are hidden, so they open with the current time.
        SetText(_spendTimeText, manager->GetTimecode());
        SetText(_totalTimeText, manager->GetTotalTimecode());
    }
}

void VideoPlayerComponent::OnClickPlay() {
    if (VideoPlayerManager* manager = _manager.Get()) manager->TogglePlayback();
    ResetDisplayTime(false);
}

void VideoPlayerComponent::OnClickForward() {
    if (VideoPlayerManager* manager = _manager.Get()) manager->SeekBySeconds(kSeekSeconds);
    ResetDisplayTime(false);
}

void VideoPlayerComponent::OnClickBackward() {
    if (VideoPlayerManager* manager = _manager.Get()) manager->SeekBySeconds(-kSeekSeconds);
    ResetDisplayTime(false);
}

void VideoPlayerComponent::OnClickLock(bool on) {
    // Stored first because ShowPanels reads it: later calls keep the controls hidden until the
    // lock is released.
    _lock = on;
    ShowOneOf(_lockObject, on);
    SetActive(_componentPanel, !on);
    ResetDisplayTime(false);
}

void VideoPlayerComponent::OnClickScreen(bool on) {
    _screenOn = on;
    ShowOneOf(_screenObject, on);
    // ShowPanels does not touch this panel, so it stays on when the controls time out.
    SetActive(_blueLightPanel, on);
    ResetDisplayTime(false);
}

void VideoPlayerComponent::OnScreenTouch() {
    ResetDisplayTime(false);
    // Opens the panels in this call instead of waiting for Update, which returns early while
    // nothing plays. Unlike a background press, this touch does not close them.
    ShowPanels(true);
}

// The controls turn with the picture: a video turned to fill the screen is watched with the
// phone on its side, and the controls are read the same way.
void VideoPlayerComponent::TurnWithThePicture() {
    const VideoPlayerManager* manager = _manager.Get();
    engine::RectTransform* frame = GetGameObject().GetRectTransform();
    const engine::GameObject* parent = GetGameObject().Parent();
    // Without the manager or either rectangle, the controls keep the orientation they have.
    if (!manager || !frame || !parent || !parent->GetRectTransform()) return;
    VxFunction::StretchImageFullScreen(*frame, *parent->GetRectTransform(), manager->GetPictureRotation());
}

void VideoPlayerComponent::VideoPlayerPlay() {
    // Done at each start, as the picture's rotation may differ from one video to the next.
    TurnWithThePicture();
    ShowPanels(true);
    ShowPlaying(true);
    SetActive(_loadingObject, false);
    _played = true;
    _displayedTime = _maxDisplayTime;
    _openUIComponents = true;
}

// Leaves _played set, so during a pause the controls still time out and answer background presses.
void VideoPlayerComponent::VideoPlayerPause(bool pause) { ShowPlaying(!pause); }

void VideoPlayerComponent::VideoPlayerDone() {
    SetActive(_loadingObject, true);
    SetActive(_componentPanel, false);
    // Update returns early from here on, so the labels keep their last text until VideoPlayerPlay
    // runs again.
    _played = false;
}

void VideoPlayerComponent::VideoPlayerStop() { VideoPlayerDone(); }

void VideoPlayerComponent::VideoPlayerError(const std::string&) {
    ShowPlaying(true);
    // Hides the loading object, where VideoPlayerDone shows it, and leaves the panels as they
    // were.
    SetActive(_loadingObject, false);
    _played = false;
}
