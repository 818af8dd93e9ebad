#pragma once
// Where frames are shown: a window, or nowhere but memory (headless; no display or X server
// needed). Either way a frame is drawn into the target's PixelCanvas, so screenshots read the
// very pixels drawn, the same on every run. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Screenshot.h"

#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // The canvas to draw the next frame into, of `width` x `height` pixels (the screen's).
    virtual PixelCanvas& FrameCanvas(int width, int height) = 0;
    // Shows the canvas (a window) or nothing (headless).
    virtual void Present() = 0;
    // Where the reference layout of the last canvas sits on the output, in output pixels.
    virtual Letterbox OutputLetterbox() const = 0;
    // The last frame drawn.
    virtual Screenshot ReadPixels() const = 0;
};

// Frames kept in memory only.
class HeadlessTarget final : public RenderTarget {
public:
    HeadlessTarget(int width, int height) : canvas_(width, height) {}
    PixelCanvas& FrameCanvas(int width, int height) override;
    void Present() override {}
    Letterbox OutputLetterbox() const override;
    Screenshot ReadPixels() const override { return canvas_.ToScreenshot(); }

private:
    PixelCanvas canvas_;
};

struct WindowOptions {
    std::string title = "DalboPhone";
    int width = 0;   // 0: the default 800 x 1280 screen scaled to fit the desktop
    int height = 0;
    bool vsync = false;
};

// A resizable window. Frames are drawn at the size they are asked for (normally the window's
// output size, so they are shown pixel for pixel) and shown scaled into it, between black bars
// where their aspect differs. SDL's video must be initialised first and quit after.
class WindowTarget final : public RenderTarget {
public:
    // Throws std::runtime_error with SDL's reason when the window cannot be opened.
    explicit WindowTarget(const WindowOptions& options);
    ~WindowTarget() override;
    PixelCanvas& FrameCanvas(int width, int height) override;
    void Present() override;
    Letterbox OutputLetterbox() const override;
    Screenshot ReadPixels() const override { return canvas_.ToScreenshot(); }

    SDL_Window* Window() const { return window_; }
    // The window's size in output pixels (above its size in points on high-density screens).
    void OutputSize(int& width, int& height) const;
    // Output pixels per window coordinate (above 1 on high-density screens), for mapping
    // pointer positions into the output.
    Vector2 PixelsPerPoint() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;  // the canvas's copy on the renderer
    int textureWidth_ = 0, textureHeight_ = 0;
    PixelCanvas canvas_{0, 0};
};

}  // namespace engine
