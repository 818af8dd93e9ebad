/*
 * Plays a url or a clip through a libmpv player and turns what mpv reports into playback state and
 * listener calls. Prepare starts a paused load and goes from Idle to Loading, BecomePrepared goes
 * on to Prepared, and Stop, a failure or the closing of the file leads back to Idle through
 * ResetPlayback. Pump, which Prepare registers with the engine, drains mpv's events, moves the
 * newest frame into the texture, checks for the end and then invokes the listeners. Other methods
 * queue a notice instead of calling listeners, so a listener never runs in the middle of a state
 * change.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/Url.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "video/MpvCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Both field setters go through SetUrl and SetClip, so assigning a field also stops the current
// video and clears the other source. A value that does not convert leaves the player as it was.
const ComponentRegistration<VideoPlayer> kRegistration("VideoPlayer", [](TypeBuilder<VideoPlayer>& type) {
    type.FieldSetter("url",
                     [](VideoPlayer& player, const FieldValue& value, std::string& error) {
                         std::string url;
                         if (!FieldConverter<std::string>::From(value, url, error)) return false;
                         player.SetUrl(std::move(url));
                         return true;
                     })
        .FieldSetter("clip",
                     [](VideoPlayer& player, const FieldValue& value, std::string& error) {
                         std::shared_ptr<const TextAsset> clip;
                         if (!FieldConverter<std::shared_ptr<const TextAsset>>::From(value, clip, error)) return false;
                         player.SetClip(std::move(clip));
                         return true;
                     })
        .Operation("Prepare", &VideoPlayer::Prepare)
        .Operation("Play", &VideoPlayer::Play)
        .Operation("Pause", &VideoPlayer::Pause)
        .Operation("Stop", &VideoPlayer::Stop);
});

// mpv's sound output: none where SDL is told there is no sound device (see the header).
std::string AudioOutput() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // A string_view must not be built from a null pointer, which getenv returns for an unset
    // variable.
    const std::string_view name = driver ? driver : "";
    return name == "dummy" || name == "disk" ? "null" : "";
}

// What mpv opens for a url: an address of an allowed kind, or an absolute file path (so that
// no path is taken for one of mpv's own protocols or for standard input). None for others.
std::optional<std::string> LoadTarget(const std::string& url) {
    net::UrlProblem problem = net::UrlProblem::None;
    const std::optional<net::Url> address = net::ParseUrl(url, problem, net::UrlForm::AsWritten);
    if (!address) {
        if (problem == net::UrlProblem::NoScheme) return std::filesystem::absolute(url).string();
        return std::nullopt;
    }
    if (address->scheme == "file" || address->scheme == "http" || address->scheme == "https") return url;
    return std::nullopt;
}

// None when mpv cannot give the property now, for example a duration it does not know; callers
// choose their own fallback.
std::optional<double> GetDouble(mpv_handle* handle, const char* name) {
    double value = 0;
    if (mpv_get_property(handle, name, MPV_FORMAT_DOUBLE, &value) < 0) return std::nullopt;
    return value;
}

std::optional<std::int64_t> GetInt(mpv_handle* handle, const char* name) {
    std::int64_t value = 0;
    if (mpv_get_property(handle, name, MPV_FORMAT_INT64, &value) < 0) return std::nullopt;
    return value;
}

}  // namespace

VideoPlayer::VideoPlayer() : texture_(std::make_shared<engine::Texture>(0, 0, "VideoPlayer")) {}

VideoPlayer::~VideoPlayer() { ReleaseCore(); }

// The destructor calls ReleaseCore again, which then finds no pump and no core and merely resets
// the playback fields once more.
void VideoPlayer::OnDestroy() { ReleaseCore(); }

std::shared_ptr<const engine::Texture> VideoPlayer::Texture() const { return texture_; }

// Stop comes first, while the old source is still the one in use. Setting a source loads nothing;
// that waits for Prepare or Play.
void VideoPlayer::SetUrl(std::string url) {
    Stop();
    url_ = std::move(url);
    clip_.reset();
}

void VideoPlayer::SetClip(std::shared_ptr<const TextAsset> clip) {
    Stop();
    clip_ = std::move(clip);
    url_.clear();
}

std::string VideoPlayer::SourceName() const { return clip_ ? clip_->Name() : url_; }

void VideoPlayer::EnsurePump() {
    if (pump_) return;
    // The callback captures `this`, so ReleaseCore has to remove the pump before the player goes
    // away.
    pump_ = Engine::Current().AddPump(FramePhase::Network, [this] { Pump(); });
}

// The core is made on first need and then kept across Stop and new sources, so the properties are
// observed once per core. Returns false after queuing an error when libmpv cannot start.
bool VideoPlayer::EnsureCore() {
    if (core_) return true;
    std::string error;
    core_ = video::MpvCore::Create(AudioOutput(), error);
    if (!core_) {
        Fail("the video player could not start: " + error);
        return false;
    }
    mpv_handle* handle = core_->Handle();
    // Changes to these two arrive as property events in Pump and end up in OnPropertyChange: the
    // first keeps time_ current, the second starts and cancels the wait in CheckEnd.
    mpv_observe_property(handle, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle, 0, "eof-reached", MPV_FORMAT_FLAG);
    return true;
}

void VideoPlayer::ReleaseCore() {
    if (pump_) {
        // The engine may already be gone when a player is destroyed late, and then there is no
        // pump list left to remove from.
        if (Engine* engine = Engine::TryCurrent()) engine->RemovePump(pump_);
        pump_ = {};
    }
    core_.reset();
    ResetPlayback();
}

// Does nothing unless Idle, so a second call during a load or after it is harmless. Each failure
// leaves the state Idle and queues an Error notice.
void VideoPlayer::Prepare() {
    if (state_ != State::Idle) return;
    // Needed before the first possible Fail, since the error reaches listeners through Pump.
    EnsurePump();
    std::string target;
    if (clip_) {
        if (clip_->Bytes().empty()) {
            Fail("the video clip " + clip_->Name() + " is empty or was unloaded with its bundle");
            return;
        }
        if (!EnsureCore()) return;
        // The core gets its own copy of the bytes, so playback does not depend on the asset
        // keeping them loaded.
        core_->SetClipBytes(std::make_shared<const std::vector<std::uint8_t>>(clip_->Bytes().begin(), clip_->Bytes().end()));
        target = std::string(video::kClipProtocol) + "://" + clip_->Name();
    } else if (url_.empty()) {
        Fail("there is no video to prepare: set a url or a clip first");
        return;
    } else if (std::optional<std::string> loadable = LoadTarget(url_)) {
        if (!EnsureCore()) return;
        target = *loadable;
    } else {
        Fail("unsupported video address " + url_ + ": give a file path or a file://, http:// or https:// address");
        return;
    }

    mpv_handle* handle = core_->Handle();
    // A frame left from the previous file would otherwise be taken as the first frame of this one
    // and could complete the preparation too early.
    core_->DropFrames();
    // Set before the load and waited for, so the file opens paused and stands at its start until
    // BecomePrepared or Play releases it.
    int paused = 1;
    mpv_set_property(handle, "pause", MPV_FORMAT_FLAG, &paused);
    const char* command[] = {"loadfile", target.c_str(), nullptr};
    mpv_node result{};
    if (const int status = mpv_command_ret(handle, command, &result); status < 0) {
        Fail(std::string(mpv_error_string(status)) + " (" + SourceName() + ")");
        return;
    }
    // loadfile returns a map that holds the id of the new playlist entry. HandleEvent compares
    // this id with those in mpv's events, so late events of an earlier file are not taken for this
    // one's.
    std::int64_t entry = 0;
    if (result.format == MPV_FORMAT_NODE_MAP)
        for (int i = 0; i < result.u.list->num; ++i)
            if (std::string_view(result.u.list->keys[i]) == "playlist_entry_id" &&
                result.u.list->values[i].format == MPV_FORMAT_INT64)
                entry = result.u.list->values[i].u.int64;
    mpv_free_node_contents(&result);

    // A new serial makes Pump drop the notices still left in its batch when a listener calls
    // Prepare.
    ++serial_;
    state_ = State::Loading;
    entryId_ = entry;
    fileLoaded_ = restarted_ = frameTaken_ = hasVideo_ = false;
}

void VideoPlayer::Play() {
    switch (state_) {
        case State::Idle:
            Prepare();
            // Prepare may have failed and gone back to Idle; the wish to play is kept only if a
            // load is under way.
            if (state_ == State::Loading) playOnPrepared_ = true;
            return;
        case State::Loading:
            playOnPrepared_ = true;
            return;
        case State::Prepared:
            // mpv stands at the end of the file, so playing again first seeks to 0. Clearing
            // ended_ lets the next end be told again.
            if (ended_) {
                const char* command[] = {"seek", "0", "absolute+exact", nullptr};
                mpv_command_async(core_->Handle(), 0, command);
                ended_ = false;
            }
            SetPaused(false);
            playing_ = true;
            return;
    }
}

void VideoPlayer::Pause() {
    // Takes back an earlier Play, so the video stays paused once it is prepared.
    if (state_ == State::Loading) playOnPrepared_ = false;
    if (state_ != State::Prepared) return;
    SetPaused(true);
    playing_ = false;
}

// Any state but Idle implies a core, because Loading is entered only after EnsureCore succeeded
// and ReleaseCore resets the state. The texture keeps its last picture.
void VideoPlayer::Stop() {
    if (state_ == State::Idle) return;
    // Waits for mpv to take it, so that a load that follows comes after it.
    const char* command[] = {"stop", nullptr};
    mpv_command(core_->Handle(), command);
    core_->DropFrames();
    ResetPlayback();
}

void VideoPlayer::SetPaused(bool paused) {
    int flag = paused ? 1 : 0;
    // Asynchronous, so the main thread does not wait for mpv; mpv copies the value, so the local
    // flag may go out of scope.
    mpv_set_property_async(core_->Handle(), 0, "pause", MPV_FORMAT_FLAG, &flag);
}

// The frame at time_, or -1 when not prepared or without a frame rate. Rounding absorbs inexact
// times: 0.0333 s at 30 fps gives 0.999, so frame 1. With 240 frames at 24 fps, a time of 10 s
// gives 240 and is held to 239.
std::int64_t VideoPlayer::Frame() const {
    if (state_ != State::Prepared || frameRate_ <= 0) return -1;
    const std::int64_t frame = std::max<std::int64_t>(0, std::llround(time_ * frameRate_));
    return frameCount_ > 0 ? std::min<std::int64_t>(frame, static_cast<std::int64_t>(frameCount_) - 1) : frame;
}

void VideoPlayer::SetFrame(std::int64_t frame) {
    if (state_ != State::Prepared || frameRate_ <= 0) {
        log::Warning("VideoPlayer: the seek to frame {0} is ignored; only a prepared video seeks", frame);
        return;
    }
    const std::int64_t last = frameCount_ > 0 ? static_cast<std::int64_t>(frameCount_) - 1 : 0;
    frame = std::clamp<std::int64_t>(frame, 0, last);
    // mpv seeks by time: frame 45 at 30 fps becomes "1.5".
    const std::string seconds = fmt::format("{}", static_cast<double>(frame) / frameRate_);
    const char* command[] = {"seek", seconds.c_str(), "absolute+exact", nullptr};
    // A seek completes in three steps: the reply with this number, then mpv's seek event, then the
    // playback restart. With requests 5 and 6 sent in a row, the reply to 5 matches nothing, so a
    // single SeekCompleted is told, for the newest.
    seekRequest_++;
    seekPending_ = true;
    seekAcknowledged_ = seekBegun_ = false;
    mpv_command_async(core_->Handle(), seekRequest_, command);
}

// Returns the fields of one playback to their Idle values. seekRequest_ is left counting, so a
// late reply to an old seek cannot match a newer one, and queued notices stay for Pump to deliver.
void VideoPlayer::ResetPlayback() {
    ++serial_;
    state_ = State::Idle;
    entryId_ = 0;
    fileLoaded_ = restarted_ = frameTaken_ = hasVideo_ = false;
    playOnPrepared_ = playing_ = ended_ = false;
    frameCount_ = 0;
    frameRate_ = length_ = time_ = 0;
    shownFrame_ = -1;
    endSince_.reset();
    seekPending_ = seekAcknowledged_ = seekBegun_ = false;
}

void VideoPlayer::Fail(std::string message) {
    // Reset first: it changes the serial, and listeners that get the error find the player Idle
    // and may prepare again.
    ResetPlayback();
    Notify(Notice::Kind::Error, 0, std::move(message));
}

void VideoPlayer::Notify(Notice::Kind kind, std::int64_t frame, std::string message) {
    notices_.push_back({kind, frame, std::move(message)});
}

void VideoPlayer::Pump() {
    // TakeWakeup clears the flag before the queue is drained, so an event that arrives meanwhile
    // sets it again and the next Pump looks once more.
    if (core_ && core_->TakeWakeup()) {
        for (;;) {
            // A timeout of 0 never blocks. The event is valid only until the next mpv_wait_event,
            // so HandleEvent must finish with it before the loop goes on.
            const mpv_event* event = mpv_wait_event(core_->Handle(), 0);
            if (event->event_id == MPV_EVENT_NONE) break;
            HandleEvent(*event);
        }
    }
    // Frames come after the events, so that time_, from which OnFrameTaken works out the frame
    // number, is as current as possible. CheckEnd follows, so a last frame taken now already
    // counts.
    if (core_ && state_ != State::Idle && core_->TakeFrame(*texture_)) OnFrameTaken();
    CheckEnd();

    // Listeners may stop, restart or destroy the player: what follows a change is dropped.
    const Handle<VideoPlayer> self(this);
    // The batch is moved out because listeners may queue new notices while it is walked; those
    // wait for the next Pump.
    std::vector<Notice> notices = std::move(notices_);
    notices_.clear();
    for (const Notice& notice : notices) {
        const std::uint64_t serial = serial_;
        switch (notice.kind) {
            case Notice::Kind::Prepared: prepareCompleted.Invoke(); break;
            case Notice::Kind::FrameReady: frameReady.Invoke(notice.frame); break;
            case Notice::Kind::SeekCompleted: seekCompleted.Invoke(); break;
            case Notice::Kind::EndReached: endReached.Invoke(); break;
            case Notice::Kind::Error: errorReceived.Invoke(notice.message); break;
        }
        // `self` is tested first, since serial_ may not be read once the player is destroyed.
        if (!self || serial_ != serial) return;
    }
}

void VideoPlayer::HandleEvent(const mpv_event& event) {
    switch (event.event_id) {
        case MPV_EVENT_LOG_MESSAGE: {
            const auto& message = *static_cast<const mpv_event_log_message*>(event.data);
            log::Warning("VideoPlayer (mpv {0}): {1}", message.prefix, text::TrimEnd(message.text));
            break;
        }
        case MPV_EVENT_START_FILE:
            // The events below that carry no entry id of their own are judged by the file started
            // last.
            startedId_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
            break;
        case MPV_EVENT_FILE_LOADED:
            if (state_ == State::Loading && startedId_ == entryId_) OnFileLoaded();
            break;
        case MPV_EVENT_VIDEO_RECONFIG:
            if (state_ != State::Idle && startedId_ == entryId_) {
                // The display size, with the video's aspect ratio applied, replaces the size set
                // by OnFileLoaded.
                const auto width = GetInt(core_->Handle(), "dwidth");
                const auto height = GetInt(core_->Handle(), "dheight");
                if (width && height && *width > 0 && *height > 0)
                    core_->SetFrameSize(static_cast<int>(*width), static_cast<int>(*height));
            }
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (state_ != State::Idle && startedId_ == entryId_) OnPlaybackRestart();
            break;
        case MPV_EVENT_SEEK:
            // A seek event before the reply belongs to another seek, such as the one Play makes
            // after the end, and is not counted.
            if (seekAcknowledged_) seekBegun_ = true;
            break;
        case MPV_EVENT_COMMAND_REPLY:
            if (seekPending_ && event.reply_userdata == seekRequest_) {
                if (event.error < 0) {
                    log::Warning("VideoPlayer: a seek in {0} failed: {1}", SourceName(), mpv_error_string(event.error));
                    seekPending_ = false;
                    // A failed seek is also told as completed, so a listener that waits for it is
                    // not left waiting.
                    Notify(Notice::Kind::SeekCompleted);
                } else {
                    seekAcknowledged_ = true;
                }
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto& end = *static_cast<const mpv_event_end_file*>(event.data);
            // After Stop the state is Idle, and after a new load the id differs, so the closing of
            // an old file changes nothing.
            if (state_ == State::Idle || end.playlist_entry_id != entryId_) break;
            if (end.reason == MPV_END_FILE_REASON_ERROR) {
                Fail(std::string(mpv_error_string(end.error)) + " (" + SourceName() + ")");
            } else {
                // The file was closed (kept open at its end, this happens only when mpv itself
                // closes it): what it showed last stays in the texture.
                const bool wasPlaying = state_ == State::Prepared && !ended_;
                ResetPlayback();
                if (wasPlaying) Notify(Notice::Kind::EndReached);
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE:
            OnPropertyChange(*static_cast<const mpv_event_property*>(event.data));
            break;
        default:
            break;
    }
}

void VideoPlayer::OnFileLoaded() {
    fileLoaded_ = true;
    const auto width = GetInt(core_->Handle(), "width");
    const auto height = GetInt(core_->Handle(), "height");
    hasVideo_ = width && height && *width > 0 && *height > 0;
    if (hasVideo_) core_->SetFrameSize(static_cast<int>(*width), static_cast<int>(*height));
}

// Playback restarts after a load and after each seek. While loading it is one of the conditions
// for Prepared: the file is loaded, playback has restarted and, if there is video, a first frame
// was taken. The last to arrive, here or in OnFrameTaken, calls BecomePrepared.
void VideoPlayer::OnPlaybackRestart() {
    if (state_ == State::Loading) {
        if (!fileLoaded_) return;
        restarted_ = true;
        if (frameTaken_ || !hasVideo_) BecomePrepared();
        return;
    }
    if (seekPending_ && seekBegun_) {
        seekPending_ = seekAcknowledged_ = seekBegun_ = false;
        // Refreshes time_ at once, so a listener that asks for the frame gets the new position
        // even if the property event is still to come.
        ReadPosition();
        Notify(Notice::Kind::SeekCompleted);
    }
}

void VideoPlayer::OnFrameTaken() {
    if (state_ == State::Loading) {
        frameTaken_ = true;
        if (restarted_) BecomePrepared();
        return;
    }
    // mpv also redraws a frame already shown (after a resize, a seek to it); that is no new frame.
    if (Frame() != shownFrame_) Notify(Notice::Kind::FrameReady, shownFrame_ = Frame());
}

void VideoPlayer::BecomePrepared() {
    mpv_handle* handle = core_->Handle();
    length_ = GetDouble(handle, "duration").value_or(0);
    frameRate_ = GetDouble(handle, "container-fps").value_or(0);
    const std::int64_t estimated = GetInt(handle, "estimated-frame-count").value_or(0);
    // Without mpv's estimate the count comes from length and rate: 10 s at 29.97 fps gives 299.7,
    // so 300. It is 0 if either is unknown.
    frameCount_ = estimated > 0 ? static_cast<std::uint64_t>(estimated)
                                : static_cast<std::uint64_t>(std::llround(std::max(0.0, length_ * frameRate_)));
    ReadPosition();
    // Must precede the call of Frame below, which returns -1 in any other state.
    state_ = State::Prepared;
    // Queued ahead of the first FrameReady, so listeners hear of the prepared video first; if one
    // stops it there, the frame notice is dropped.
    Notify(Notice::Kind::Prepared);
    if (frameTaken_) Notify(Notice::Kind::FrameReady, shownFrame_ = Frame());
    if (playOnPrepared_) {
        playOnPrepared_ = false;
        SetPaused(false);
        playing_ = true;
    }
}

void VideoPlayer::ReadPosition() {
    time_ = GetDouble(core_->Handle(), "time-pos").value_or(time_);
}

void VideoPlayer::OnPropertyChange(const mpv_event_property& property) {
    // Changes that arrive after Stop belong to a closed file and must not touch the reset fields.
    if (state_ == State::Idle) return;
    const std::string_view name = property.name;
    if (name == "time-pos" && property.format == MPV_FORMAT_DOUBLE) {
        time_ = *static_cast<const double*>(property.data);
    } else if (name == "eof-reached" && property.format == MPV_FORMAT_FLAG) {
        const bool atEnd = *static_cast<const int*>(property.data) != 0;
        // The start time is set once per end; repeated reports do not prolong the wait.
        if (atEnd && state_ == State::Prepared && !ended_ && !endSince_) {
            endSince_ = std::chrono::steady_clock::now();
        } else if (!atEnd) {
            // Playback has left the end, for example by a seek back: a wait in progress is
            // cancelled and a later end counts anew.
            ended_ = false;
            endSince_.reset();
        }
    }
}

// mpv tells of the end a moment before its last frame is drawn: the end is told once that
// frame is shown, or after two frames' time (some videos end on a dropped frame).
void VideoPlayer::CheckEnd() {
    if (!endSince_) return;
    // With an unknown count this is -1, which shownFrame_ is never below, so the end is told
    // without waiting.
    const std::int64_t last = static_cast<std::int64_t>(frameCount_) - 1;
    // At least 0.1 s: 30 fps would give 0.067 s and is raised to 0.1, while 10 fps gives 0.2 s.
    const auto grace = std::chrono::duration<double>(std::max(0.1, frameRate_ > 0 ? 2 / frameRate_ : 0.0));
    if (shownFrame_ < last && std::chrono::steady_clock::now() - *endSince_ < grace) return;
    endSince_.reset();
    ended_ = true;
    playing_ = false;
    Notify(Notice::Kind::EndReached);
}

}  // namespace engine
