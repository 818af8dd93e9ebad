/*
 * Plays video through libmpv and hands its pictures over as texture pixels. A thread of its own
 * draws in software into a private buffer and swaps the result into ready_ under mutex_, from
 * where TakeFrame swaps it into a texture. The render callback only raises a flag and wakes that
 * thread. Clips are read from memory through a stream protocol registered with mpv.
 */
#include "video/MpvCore.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <utility>

namespace engine::video {
namespace {

// Options of every player: frames go to our render context, nothing of mpv's own user
// interface, scripts, configuration or helper programs runs, and no files are written.
constexpr std::pair<const char*, const char*> kOptions[] = {
    {"vo", "libmpv"},        {"config", "no"},         {"terminal", "no"},
    {"osc", "no"},           {"ytdl", "no"},           {"load-scripts", "no"},
    {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"},
    {"sub-auto", "no"},      {"resume-playback", "no"}, {"keep-open", "yes"},
    {"hr-seek", "yes"},      {"idle", "yes"},
};

// Made for each opened stream, so streams have separate positions. Its share of the bytes keeps
// them alive after SetClipBytes has put others in their place.
struct ClipReader {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t position = 0;
};

std::int64_t ReadClip(void* cookie, char* buffer, std::uint64_t size) {
    auto& reader = *static_cast<ClipReader*>(cookie);
    // The min keeps the unsigned subtraction from wrapping. With 10 bytes, position 8 and size 4,
    // two bytes are copied, and the next read returns 0, which mpv takes as the end of the stream.
    const std::uint64_t left = reader.bytes->size() - std::min<std::uint64_t>(reader.position, reader.bytes->size());
    const std::uint64_t count = std::min(left, size);
    if (count > 0) std::memcpy(buffer, reader.bytes->data() + reader.position, count);
    reader.position += count;
    return static_cast<std::int64_t>(count);
}

std::int64_t SeekClip(void* cookie, std::int64_t offset) {
    auto& reader = *static_cast<ClipReader*>(cookie);
    // An offset equal to the size is allowed: the next read then reports the end.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > reader.bytes->size()) return MPV_ERROR_GENERIC;
    reader.position = static_cast<std::uint64_t>(offset);
    return offset;
}

std::int64_t ClipSize(void* cookie) { return static_cast<std::int64_t>(static_cast<ClipReader*>(cookie)->bytes->size()); }

// Pairs with the new in OpenClip.
void CloseClip(void* cookie) { delete static_cast<ClipReader*>(cookie); }

}  // namespace

std::unique_ptr<MpvCore> MpvCore::Create(const std::string& audioOutput, std::string& error) {
    std::unique_ptr<MpvCore> core(new MpvCore());
    // On failure the destructor releases whatever Start had made by then, so Start itself returns
    // without cleaning up.
    if (!core->Start(audioOutput, error)) return nullptr;
    return core;
}

bool MpvCore::Start(const std::string& audioOutput, std::string& error) {
    // libmpv refuses to start unless numbers are formatted the C way. The locale is the
    // program's to set once before its threads start (the desktop host does, in main): it is
    // only read here, since setlocale is unsafe while the other threads run.
    handle_ = mpv_create();
    if (!handle_) {
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        const std::string locale = numeric ? numeric : "";
        error = locale == "C" || locale == "C.UTF-8" || locale == "POSIX"
                    ? "libmpv could not create a player (out of memory)"
                    : "libmpv could not create a player: numbers are formatted for the locale \"" + locale +
                          "\" where libmpv needs C (the program must set LC_NUMERIC to C at start-up)";
        return false;
    }
    // Set before mpv_initialize, since options such as config are acted on during it.
    for (const auto& [name, value] : kOptions) mpv_set_option_string(handle_, name, value);
    mpv_set_option_string(handle_, "ao", audioOutput.c_str());
    mpv_request_log_messages(handle_, "error");
    if (const int status = mpv_initialize(handle_); status < 0) {
        error = std::string("libmpv could not start: ") + mpv_error_string(status);
        return false;
    }
    // mpv may call this from any of its threads and forbids calls back into it from here, so it
    // only raises an atomic flag.
    mpv_set_wakeup_callback(
        handle_, [](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &wakeup_);
    // mpv keeps the address of clip_ and passes it to OpenClip, so the core must stay in place for
    // as long as the handle lives.
    mpv_stream_cb_add_ro(handle_, kClipProtocol, &clip_, &MpvCore::OpenClip);

    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (const int status = mpv_render_context_create(&render_, handle_, params); status < 0) {
        // Keeps the destructor from freeing a context that was never made.
        render_ = nullptr;
        error = std::string("libmpv could not make its picture renderer: ") + mpv_error_string(status);
        return false;
    }
    mpv_render_context_set_update_callback(
        render_,
        [](void* self) {
            auto& core = *static_cast<MpvCore*>(self);
            {
                // Set under the mutex, or the flag could change between the thread's test and its
                // sleep, and the wake-up would be lost.
                std::lock_guard lock(core.mutex_);
                core.updatePending_ = true;
            }
            core.wake_.notify_one();
        },
        this);
    // Started last, as the loop needs render_. An update that arrives before this waits in
    // updatePending_ and is found by the first test.
    renderThread_ = std::thread([this] { RenderLoop(); });
    return true;
}

MpvCore::~MpvCore() {
    // The thread goes first because it draws with render_, and the render context must be freed
    // before the player it belongs to.
    if (renderThread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        renderThread_.join();
    }
    if (render_) mpv_render_context_free(render_);
    if (handle_) mpv_terminate_destroy(handle_);
}

void MpvCore::SetFrameSize(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        if (width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        // Makes the thread draw the current picture again at the new size, even when mpv has no
        // new frame, as in a pause.
        resized_ = true;
    }
    wake_.notify_one();
}

void MpvCore::DropFrames() {
    std::lock_guard lock(mutex_);
    // Voids a picture still being drawn, which carries the old count; clearing readyNew_ withdraws
    // one already finished.
    ++generation_;
    readyNew_ = false;
}

bool MpvCore::TakeFrame(Texture& texture) {
    {
        std::lock_guard lock(mutex_);
        if (!readyNew_) return false;
        // Uses the size the picture was drawn at, which may lag behind the size last asked for.
        if (texture.Width() != readyWidth_ || texture.Height() != readyHeight_) texture.Resize(readyWidth_, readyHeight_);
        // Swapping avoids a copy under the lock. The texture's old pixels land in ready_ and later
        // go back to the render thread, which reuses the memory.
        texture.MutablePixels().swap(ready_);
        readyNew_ = false;
    }
    texture.MarkChanged();
    return true;
}

void MpvCore::SetClipBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    std::lock_guard lock(clip_.mutex);
    clip_.bytes = std::move(bytes);
}

int MpvCore::OpenClip(void* source, char*, mpv_stream_cb_info* info) {
    auto& clip = *static_cast<ClipSource*>(source);
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    {
        std::lock_guard lock(clip.mutex);
        // Copies the pointer under the lock, as SetClipBytes may replace it meanwhile. Streams
        // already open keep the bytes they started with.
        bytes = clip.bytes;
    }
    if (!bytes) return MPV_ERROR_LOADING_FAILED;
    info->cookie = new ClipReader{std::move(bytes)};
    info->read_fn = ReadClip;
    info->seek_fn = SeekClip;
    info->size_fn = ClipSize;
    info->close_fn = CloseClip;
    return 0;
}

void MpvCore::RenderLoop() {
    std::vector<std::uint8_t> back;
    bool haveFrame = false;  // mpv has a frame to show
    std::uint64_t seenGeneration = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Testing the flags, not just the signal, catches whatever was raised while the thread was
        // drawing.
        wake_.wait(lock, [this] { return quit_ || updatePending_ || resized_; });
        if (quit_) return;
        const bool update = std::exchange(updatePending_, false);
        const bool resized = std::exchange(resized_, false);
        const std::uint64_t generation = generation_;
        // After DropFrames the picture mpv holds is the old one, so a resize alone must not bring
        // it back.
        if (generation != seenGeneration) haveFrame = false;
        seenGeneration = generation;
        const int width = width_;
        const int height = height_;
        // Drawing is slow and runs unlocked, so that TakeFrame and mpv's callback don't wait for
        // it.
        lock.unlock();

        bool draw = false;
        if (update && (mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) draw = haveFrame = true;
        if (resized && haveFrame) draw = true;
        // With no size set yet nothing is drawn, but haveFrame stays true, so the first
        // SetFrameSize shows the picture.
        if (draw && width > 0 && height > 0) {
            // Swaps leave back at any earlier size. At 640 by 360 it needs 921600 bytes, with a
            // stride of 2560.
            back.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            int size[2] = {width, height};
            std::size_t stride = static_cast<std::size_t>(width) * 4;
            // Zero makes mpv draw at once instead of waiting for the frame's display time.
            int blockForTargetTime = 0;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                         {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                         {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                         {MPV_RENDER_PARAM_SW_POINTER, back.data()},
                                         {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            const bool drawn = mpv_render_context_render(render_, params) >= 0;
            // rgb0 leaves the fourth byte undefined: the picture is opaque.
            for (std::size_t i = 3; i < back.size(); i += 4) back[i] = 255;
            lock.lock();
            // A failed or voided picture stays in back to be overwritten. A good one replaces any
            // picture not yet taken, so TakeFrame gets the newest.
            if (drawn && generation_ == generation) {
                ready_.swap(back);
                readyWidth_ = width;
                readyHeight_ = height;
                readyNew_ = true;
            }
            continue;
        }
        lock.lock();
    }
}

}  // namespace engine::video
