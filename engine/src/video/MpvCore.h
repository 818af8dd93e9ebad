#pragma once
// One libmpv player: the mpv handle with its software render context, and a render thread that
// draws each new video frame into memory, where the main thread picks it up.
//
// Threads: mpv calls the wakeup and render-update callbacks on threads of its own; they only
// set flags (and wake the render thread). The render thread calls nothing of libmpv but the
// render functions, as libmpv requires of the thread that renders. Everything else (commands,
// properties, events, TakeFrame) is the main thread's.
#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture;

namespace video {

// The protocol under which a clip's bytes are read from memory ("dalbo-clip://<name>").
inline constexpr const char* kClipProtocol = "dalbo-clip";

class MpvCore {
public:
    // A new player with audio to `audioOutput` ("null" for none); none (and `error`) when libmpv
    // cannot start.
    static std::unique_ptr<MpvCore> Create(const std::string& audioOutput, std::string& error);
    // Stops the render thread, frees the render context, then destroys the mpv handle.
    ~MpvCore();
    MpvCore(const MpvCore&) = delete;
    MpvCore& operator=(const MpvCore&) = delete;

    mpv_handle* Handle() const { return handle_; }

    // Whether mpv signalled new events since the last call.
    bool TakeWakeup() { return wakeup_.exchange(false); }

    // The size frames are drawn at (the video's size); 0 x 0 draws nothing. A new size redraws
    // the current frame.
    void SetFrameSize(int width, int height);
    // Forgets the frames drawn so far, also one being drawn now (a new file is being loaded).
    void DropFrames();
    // Moves the newest drawn frame into `texture` (resized to the frame if needed; pixels RGBA
    // with alpha 255) and marks it changed. False when no new frame was drawn.
    bool TakeFrame(Texture& texture);

    // The bytes that addresses of `kClipProtocol` read.
    void SetClipBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes);

private:
    MpvCore() = default;
    bool Start(const std::string& audioOutput, std::string& error);
    void RenderLoop();

    struct ClipSource {
        std::mutex mutex;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };
    static int OpenClip(void* source, char* uri, mpv_stream_cb_info* info);

    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_ = nullptr;
    // Read by mpv's threads until the handle is destroyed.
    std::atomic<bool> wakeup_{false};
    ClipSource clip_;

    // Render thread state, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool updatePending_ = false;
    bool resized_ = false;
    std::uint64_t generation_ = 0;  // counts DropFrames
    int width_ = 0;
    int height_ = 0;
    // The newest drawn frame, waiting for TakeFrame.
    std::vector<std::uint8_t> ready_;
    int readyWidth_ = 0;
    int readyHeight_ = 0;
    bool readyNew_ = false;
    std::thread renderThread_;
};

}  // namespace video
}  // namespace engine
