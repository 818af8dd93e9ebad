#pragma once
// Where the host shows its frames: a window when a display exists (it can be resized; the
// reference layout is letterboxed into it), otherwise a picture of the reference size kept in
// memory, which needs no X server and has the same pixels on every run. Also feeds the window's
// input to the engine. Main thread only.
#include "DesktopInput.h"

#include "engine/platform/Environment.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <memory>

// True when $DISPLAY or $WAYLAND_DISPLAY names a display.
bool DisplayExists(const engine::EnvironmentLookup& environment);

class Display {
public:
    struct Options {
        bool headless = false;
        bool vsync = false;
    };

    // A window unless `options.headless`; when the window cannot open, headless (logged).
    // Throws std::runtime_error when nothing can be drawn (e.g. the fonts are missing).
    explicit Display(const Options& options);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Headless() const { return window_ == nullptr; }

    // Feeds the window's pending events to `feed`; Quit when the window asked to close.
    DesktopInput::Outcome PumpEvents(engine::InputFeed& feed);

    void Draw(const engine::DrawList& list) { renderer_->Draw(list, target_->FrameCanvas()); }
    // The last frame drawn.
    engine::Screenshot ReadPixels() const { return target_->ReadPixels(); }
    void Present() { target_->Present(); }
    engine::Renderer& GetRenderer() { return *renderer_; }

private:
    // SDL's video, started for a window; it ends after the window and renderer are gone.
    struct Video {
        bool started = false;
        ~Video();
    };

    Video video_;
    std::unique_ptr<engine::RenderTarget> target_;
    engine::WindowTarget* window_ = nullptr;  // target_ when it is a window
    std::unique_ptr<engine::Renderer> renderer_;
    DesktopInput input_;
};
