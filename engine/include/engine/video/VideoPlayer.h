#pragma once
// Plays a video (libmpv) into a texture: Texture() holds the newest frame (RGBA, opaque, at the
// video's size), re-marked changed with each frame, so a RawImage showing it shows the video.
// No window or display is needed.
//
// Sources: `url` — a file path (relative paths are taken from the working directory) or a
// "file://", "http://" or "https://" address; or `clip` — a movie asset (an .mp4 packed in a
// bundle loads as a TextAsset), played from memory (its bytes are copied when it is prepared,
// so unloading its bundle later does not matter). Setting a source stops what was playing.
//
// Prepare() opens the source and shows its first frame; prepareCompleted then fires and
// FrameCount, FrameRate, Length are known. Play() starts (preparing first when needed), Pause()
// holds the picture, Stop() closes the source. SetFrame() seeks to exactly that frame;
// seekCompleted fires when it is shown. At the end of the video endReached fires, playing
// stops, and the last frame stays shown (Play() then starts from the beginning).
//
// Events fire on the main thread during the frame's network step (mpv reports in from its own
// threads and is read there). frameReady fires for each new frame in the texture (not for a
// redraw of the same one). A source that cannot be played fires errorReceived with the reason
// instead of prepareCompleted, e.g. "loading failed (movies/a.mp4)" for a missing file.
//
// Sound goes to the system's default output, except when SDL_AUDIODRIVER names one of SDL's
// silent drivers ("dummy", "disk"; tests and machines without sound set it): then it is
// dropped. Registered as "VideoPlayer" (fields "url", "clip"; operations "Prepare", "Play",
// "Pause", "Stop"). Main thread only.
#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/templates/Event.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct mpv_event;
struct mpv_event_property;

namespace engine {

class Texture;
class TextAsset;

namespace video {
class MpvCore;
}

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& Url() const { return url_; }
    const std::shared_ptr<const TextAsset>& Clip() const { return clip_; }
    // Each stops what is playing and replaces the other source.
    void SetUrl(std::string url);
    void SetClip(std::shared_ptr<const TextAsset> clip);

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool IsPrepared() const { return state_ == State::Prepared; }
    bool IsPlaying() const { return IsPrepared() && playing_; }

    // The frame shown (0-based; from the time of the picture), -1 when not prepared.
    std::int64_t Frame() const;
    // Seeks to `frame` (kept within the video); seekCompleted fires when it is shown. Only a
    // prepared video seeks.
    void SetFrame(std::int64_t frame);
    // Of the prepared video; 0 before.
    std::uint64_t FrameCount() const { return frameCount_; }
    double FrameRate() const { return frameRate_; }
    double Length() const { return length_; }
    // The time of the frame shown, in seconds.
    double Time() const { return time_; }

    // The picture. The same texture for the player's whole life; 0 x 0 until the first frame.
    std::shared_ptr<const engine::Texture> Texture() const;

    Event<> prepareCompleted;
    Event<std::int64_t> frameReady;  // the frame's index
    Event<> seekCompleted;
    Event<> endReached;
    Event<std::string> errorReceived;  // the reason

protected:
    void OnDestroy() override;

private:
    enum class State { Idle, Loading, Prepared };
    // What the pump tells the listeners, in order, once the state is up to date.
    struct Notice {
        enum class Kind { Prepared, FrameReady, SeekCompleted, EndReached, Error } kind;
        std::int64_t frame = 0;  // FrameReady
        std::string message;     // Error
    };

    void Notify(Notice::Kind kind, std::int64_t frame = 0, std::string message = {});
    void EnsurePump();
    bool EnsureCore();
    void ReleaseCore();
    void Pump();
    void HandleEvent(const mpv_event& event);
    void OnFileLoaded();
    void OnPlaybackRestart();
    void OnPropertyChange(const mpv_event_property& property);
    void OnFrameTaken();
    void CheckEnd();
    void BecomePrepared();
    void ResetPlayback();
    void Fail(std::string message);
    void SetPaused(bool paused);
    void ReadPosition();
    std::string SourceName() const;

    std::string url_;
    std::shared_ptr<const TextAsset> clip_;
    std::unique_ptr<video::MpvCore> core_;
    std::shared_ptr<engine::Texture> texture_;
    PumpId pump_;
    std::vector<Notice> notices_;

    State state_ = State::Idle;
    std::uint64_t serial_ = 0;    // counts loads and stops: notices of an older one are dropped
    std::int64_t entryId_ = 0;    // mpv's id of the file being played; 0 for none
    std::int64_t startedId_ = 0;  // mpv's id of the file it started last
    bool fileLoaded_ = false;     // Loading: the file opened
    bool restarted_ = false;      // Loading: playback could start
    bool frameTaken_ = false;     // Loading: a frame of this file reached the texture
    bool hasVideo_ = false;
    bool playOnPrepared_ = false;
    bool playing_ = false;
    bool ended_ = false;
    std::uint64_t frameCount_ = 0;
    double frameRate_ = 0;
    double length_ = 0;
    double time_ = 0;
    std::int64_t shownFrame_ = -1;  // the frame last told through frameReady
    std::optional<std::chrono::steady_clock::time_point> endSince_;  // mpv reached the end

    // Seeks: the newest request's number, and whether mpv took it and began it.
    std::uint64_t seekRequest_ = 0;
    bool seekPending_ = false;
    bool seekAcknowledged_ = false;
    bool seekBegun_ = false;
};

}  // namespace engine
