/*
 * Drives the engine's video player from source to end and passes its events on to the registered
 * observers. A new source first stops the current video, then goes to the player, and a routine
 * prepares it, waits, fits the picture and plays. `_playSerial` lets that routine notice that it
 * has been overtaken while observers were told. Seeks meet in SeekToFrame, whose target stands in
 * for the player's frame until the player reports the seek done. Awake comes first, since it finds
 * the player and connects its events.
 */
#include "call/VideoPlayerManager.h"

#include "catalog/Character.h"

#include "core/VxFunction.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// PlayVideo is overloaded, so the cast picks the one that takes an address.
const engine::ComponentRegistration<VideoPlayerManager> kRegistration("VideoPlayerManager", [](auto& type) {
    type.Field("_rawObject", &VideoPlayerManager::_rawObject)
        .Field("_componentsObject", &VideoPlayerManager::_componentsObject)
        .Operation("PlayVideo", static_cast<void (VideoPlayerManager::*)(const std::string&)>(&VideoPlayerManager::PlayVideo))
        .Operation("StopVideo", &VideoPlayerManager::StopVideo)
        .Operation("Release", &VideoPlayerManager::Release)
        .Operation("Pause", &VideoPlayerManager::Pause)
        .Operation("Play", &VideoPlayerManager::Play)
        .Operation("TogglePlayback", &VideoPlayerManager::TogglePlayback)
        .Operation("Seek", &VideoPlayerManager::Seek)
        .Operation("SeekBySeconds", &VideoPlayerManager::SeekBySeconds)
        .Operation("SeekForward", &VideoPlayerManager::SeekForward)
        .Operation("SeekBackward", &VideoPlayerManager::SeekBackward);
});

// A landscape video on a portrait screen (or the other way round) is turned a quarter to fill
// it, the phone held sideways; one that already has the screen's shape stays upright.
int PictureRotation(const engine::Texture& picture, const engine::Rect& area) {
    // A 1920 x 1080 picture over a 1080 x 1920 area is wide against not wide, so it turns by -90.
    // A square counts as not wide, and a picture without a size stays at 0.
    const bool wide = picture.Width() > picture.Height(), wideArea = area.width > area.height;
    return picture.Width() > 0 && picture.Height() > 0 && wide != wideArea ? -90 : 0;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

// Uses the VideoPlayer already on the object, or adds one. The other methods check `_videoPlayer`
// because it is empty until this has run.
void VideoPlayerManager::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    engine::VideoPlayer* player = GetGameObject().GetComponent<engine::VideoPlayer>();
    if (!player) player = &GetGameObject().AddComponent<engine::VideoPlayer>();
    _videoPlayer = player;
    const engine::Handle<VideoPlayerManager> self(this);
    player->endReached.AddListener(engine::Bind(self, &VideoPlayerManager::OnEndReached));
    player->errorReceived.AddListener(engine::Bind(self, &VideoPlayerManager::OnErrorReceived));
    player->prepareCompleted.AddListener(engine::Bind(self, &VideoPlayerManager::OnPrepareCompleted));
    player->seekCompleted.AddListener(engine::Bind(self, &VideoPlayerManager::OnSeekCompleted));
}

// Null is refused with false as well, so Notify can dereference each entry.
bool VideoPlayerManager::RegisterObserver(Observer* observer) {
    return observer && _observers.AddUnique(observer);
}

void VideoPlayerManager::UnregisterObserver(Observer* observer) {
    _observers.Remove(observer);
}

// One unregistered while the others are told is skipped, since it may be gone.
template <class Event>
void VideoPlayerManager::Notify(Event event) {
    _observers.Notify([&](Observer* observer) { event(*observer); });
}

// The old video is stopped before the source changes, so observers get VideoPlayerStop before the
// VideoPlayerPrepare of the new one, even if nothing was playing. Clearing the address leaves the
// clip as the one source held.
void VideoPlayerManager::PlayVideo(std::shared_ptr<const engine::TextAsset> videoClip) {
    StopVideo();
    _videoUrl.clear();
    _videoClip = std::move(videoClip);
    if (_videoPlayer) _videoPlayer->SetClip(_videoClip);
    StartPlaying();
}

void VideoPlayerManager::PlayVideo(const std::string& videoUrl) {
    StopVideo();
    _videoClip.reset();
    _videoUrl = videoUrl;
    if (_videoPlayer) _videoPlayer->SetUrl(_videoUrl);
    StartPlaying();
}

void VideoPlayerManager::PlayVideo(const Character& character) { PlayVideo("file://" + character.FilePath()); }

void VideoPlayerManager::StartPlaying() {
    // Counted up before the routine is made, so the copy the routine takes is the number of this
    // start.
    ++_playSerial;
    _playRoutine = StartRoutine(PlayVideo());
}

// An observer may stop or restart the video while it is told: the routine then ends.
engine::Routine VideoPlayerManager::PlayVideo() {
    const std::uint64_t serial = _playSerial;
    if (!_videoPlayer) co_return;
    _videoPlayer->Prepare();
    Notify([](Observer& observer) { observer.VideoPlayerPrepare(); });
    // Example: the routine holds 2 and an observer calls StopVideo, which makes the serial 3.
    // Without this check the routine would go on to show the controls of a stopped video.
    if (serial != _playSerial) co_return;
    engine::log::Info("VideoPlayer Prepare!!!");
    SetActive(_componentsObject, true);

    while (!_videoPlayer->IsPrepared()) co_await engine::NextFrame();

    // Looked up now: the scene may have handed over its picture after the manager was made.
    engine::GameObject* raw = _rawObject.Get();
    if (engine::RawImage* image = raw ? raw->GetComponent<engine::RawImage>() : nullptr) {
        image->texture = _videoPlayer->Texture();
        engine::RectTransform* surface = image->GetGameObject().GetRectTransform();
        engine::GameObject* area = _componentsObject.Get();
        // Cleared first, so the turn of the previous video does not remain when there is no
        // surface or area to measure.
        _pictureRotation = 0;
        if (surface && area && area->GetRectTransform()) {
            _pictureRotation = PictureRotation(*image->texture, area->GetRectTransform()->GetRect());
            VxFunction::StretchImageFullScreen(*surface, *area->GetRectTransform(), _pictureRotation);
        }
    }
    // Shown only after the texture, turn and size are set, so the picture never appears in its old
    // layout.
    SetActive(_rawObject, true);
    _videoPlayer->Play();
    Notify([](Observer& observer) { observer.VideoPlayerPlay(); });
    engine::log::Info("VideoPlayer Play!!!");
}

// Ends the routine, hides both objects and stops the player before the observers are told, so they
// find the video already closed. The new serial also ends a routine that is in the middle of
// telling its observers.
void VideoPlayerManager::StopVideo() {
    ++_playSerial;
    if (_playRoutine) StopRoutine(std::exchange(_playRoutine, {}));
    SetActive(_rawObject, false);
    SetActive(_componentsObject, false);
    if (_videoPlayer) _videoPlayer->Stop();
    _isSeeking = false;
    Notify([](Observer& observer) { observer.VideoPlayerStop(); });
    engine::log::Info("VideoPlayer Stop!!!");
}

void VideoPlayerManager::Release() { StopVideo(); }

void VideoPlayerManager::Pause() {
    if (_videoPlayer) _videoPlayer->Pause();
    Notify([](Observer& observer) { observer.VideoPlayerPause(true); });
    engine::log::Info("VideoPlayer Pause!!!");
}

// Resumes the source the player already has. Observers hear of it as VideoPlayerPause(false);
// VideoPlayerPlay comes only from the play routine.
void VideoPlayerManager::Play() {
    if (_videoPlayer) _videoPlayer->Play();
    Notify([](Observer& observer) { observer.VideoPlayerPause(false); });
    engine::log::Info("VideoPlayer Resume!!!");
}

void VideoPlayerManager::TogglePlayback() {
    if (IsPlaying()) Pause();
    else Play();
}

// The fraction is cut down to a whole frame: 0.5 of 301 frames is 150.5, so frame 150. A fraction
// of 1 on 300 frames gives 300, which SeekToFrame lowers to 299.
void VideoPlayerManager::Seek(float seek) {
    const double fraction = std::clamp(static_cast<double>(seek), 0.0, 1.0);
    SeekToFrame(static_cast<std::int64_t>(fraction * static_cast<double>(GetTotalFrames())));
}

// Goes through a fraction of the length, so Seek does the limiting: 10 seconds back from second 5
// of 100 gives -0.05, which becomes 0. A length above 0 also means that there is a player, which
// the next step relies on.
void VideoPlayerManager::SeekBySeconds(float seconds) {
    const double length = GetTotalLength();
    if (length <= 0) return;  // nothing prepared
    Seek(static_cast<float>((_videoPlayer->Time() + seconds) / length));
}

// Counts from the frame being sought, if there is one, so quick steps add up: two steps of 10 from
// frame 100 lead to 120.
void VideoPlayerManager::SeekForward(int amount) { SeekToFrame(GetCurrentFrame() + amount); }

void VideoPlayerManager::SeekBackward(int amount) { SeekToFrame(GetCurrentFrame() - amount); }

// The last frame is frames - 1: a seek to the very end shows it.
void VideoPlayerManager::SeekToFrame(std::int64_t frame) {
    // Made signed before 1 is taken off, since an unsigned 0 - 1 would wrap to a huge number. With
    // no frames the range is just 0.
    const std::int64_t last = std::max<std::int64_t>(0, static_cast<std::int64_t>(GetTotalFrames()) - 1);
    frame = std::clamp<std::int64_t>(frame, 0, last);
    if (_videoPlayer) _videoPlayer->SetFrame(frame);
    _seekFrame = frame;
    _isSeeking = true;
    engine::log::Info("Seek Frame: {0}", frame);
}

std::int64_t VideoPlayerManager::GetCurrentFrame() const {
    if (_isSeeking) return _seekFrame;
    // A negative frame from the player counts as 0, so progress cannot fall below 0.
    return _videoPlayer ? std::max<std::int64_t>(0, _videoPlayer->Frame()) : 0;
}

std::uint64_t VideoPlayerManager::GetTotalFrames() const { return _videoPlayer ? _videoPlayer->FrameCount() : 0; }

bool VideoPlayerManager::IsPlaying() const { return _videoPlayer && _videoPlayer->IsPlaying(); }

double VideoPlayerManager::GetTotalLength() const { return _videoPlayer ? _videoPlayer->Length() : 0; }

// The fraction of a second is dropped: 100 frames at 30 per second give 3. A rate of 0 gives 0
// instead of a division by zero.
int VideoPlayerManager::GetDuration() const {
    const double rate = _videoPlayer ? _videoPlayer->FrameRate() : 0;
    return rate > 0 ? static_cast<int>(static_cast<double>(GetTotalFrames()) / rate) : 0;
}

// On the last of 300 frames this is 299 / 300, just under 1.
float VideoPlayerManager::GetProgress() const {
    const std::uint64_t total = GetTotalFrames();
    return total > 0 ? static_cast<float>(static_cast<double>(GetCurrentFrame()) / static_cast<double>(total)) : 0;
}

float VideoPlayerManager::GetCurrentSeekRate() const { return GetProgress(); }

// 75.9 seconds become "01:15". Minutes are not carried into hours, so 3725 seconds become "62:05".
std::string VideoPlayerManager::TimeText(double seconds) {
    const auto part = [](long long value) { return (value <= 9 ? "0" : "") + std::to_string(value); };
    return part(static_cast<long long>(std::floor(seconds / 60))) + ":" +
           part(static_cast<long long>(std::floor(std::fmod(seconds, 60))));
}

std::string VideoPlayerManager::GetTimecode() const { return TimeText(_videoPlayer ? _videoPlayer->Time() : 0); }

// Uses the length stored when a video was last prepared, so it reads "00:00" before the first one
// and keeps its value after a stop.
std::string VideoPlayerManager::GetTotalTimecode() const { return TimeText(_totalLength); }

void VideoPlayerManager::OnPrepareCompleted() {
    _totalFrameCount = _videoPlayer->FrameCount();
    _totalLength = _videoPlayer->Length();
    engine::log::Info("VideoPlayerStarted totalFrameCount: {0}, totalLength: {1}", _totalFrameCount, _totalLength);
}

void VideoPlayerManager::OnSeekCompleted() { _isSeeking = false; }

// Nothing more comes of a video that failed: the play routine ends and the observers are told.
void VideoPlayerManager::OnErrorReceived(const std::string& message) {
    ++_playSerial;
    if (_playRoutine) StopRoutine(std::exchange(_playRoutine, {}));
    // No completion is awaited any more, so the current frame is the player's own again. Unlike
    // StopVideo, this leaves the picture and the controls as they are.
    _isSeeking = false;
    engine::log::Error("VideoPlayerError: {0}", message);
    Notify([&message](Observer& observer) { observer.VideoPlayerError(message); });
}

// Observers get VideoPlayerDone here and no VideoPlayerStop, so they can tell a video that ran out
// from one that was stopped.
void VideoPlayerManager::OnEndReached() {
    engine::log::Info("VideoPlayerEnd: {0} - {1}", GetCurrentFrame(), GetTotalFrames());
    SetActive(_rawObject, false);
    SetActive(_componentsObject, false);
    Notify([](Observer& observer) { observer.VideoPlayerDone(); });
    engine::log::Info("VideoPlayer Done!!!");
}
