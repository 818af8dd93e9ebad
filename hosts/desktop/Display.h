#pragma once
// Where the host shows its frames: a window when a display exists (it can be resized; frames
// are drawn at the screen's pixel size and shown scaled into it, between bars where a simulated
// screen's aspect differs), otherwise a picture kept in memory, which needs no X server and has
// the same pixels on every run. Also feeds the window's input to the engine. Main thread only.
#include "DesktopInput.h"
#include "SimulatedScreen.h"

#include "engine/platform/Environment.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <optional>

// True when $DISPLAY or $WAYLAND_DISPLAY names a display.
bool DisplayExists(const engine::EnvironmentLookup& environment);

class Display {
public:
    struct Options {
        bool headless = false;
        bool vsync = false;
        ScreenSize screen{800, 1280};  // the window's first size (scaled down to fit the desktop)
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
    // Whether the window lost what it showed (uncovered, resized, restored) since last asked.
    bool TakePictureLost();

    // The window's size in output pixels; none when headless.
    std::optional<ScreenSize> WindowPixels() const;

    // Draws `list` at `size` pixels (the screen's).
    void Draw(const engine::DrawList& list, ScreenSize size) {
        renderer_->Draw(list, target_->FrameCanvas(size.width, size.height));
    }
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
    bool pictureLost_ = false;
};
