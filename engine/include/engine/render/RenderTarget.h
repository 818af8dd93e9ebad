#pragma once
// Where the renderer draws: a window, or an offscreen picture in memory (headless; no display
// or X server needed, and the same pixels on every run, so screenshots can be compared).
// Main thread only.
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

// A picture read back from a target: rows of R, G, B bytes from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return rgb.empty(); }
    // The pixel at (x, y) as 0xRRGGBB; 0 outside the picture.
    std::uint32_t PixelAt(int x, int y) const;
    // Writes a PNG (the folder must exist); false with the reason in `error`.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
};

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* Sdl() const = 0;
    // The output's size in pixels.
    Vector2 OutputSize() const;
    // What was drawn since the last Present; read it before presenting. Empty on failure
    // (logged).
    Screenshot ReadPixels() const;
    // Shows what was drawn (a window) or nothing (headless).
    virtual void Present() = 0;
};

// A software renderer drawing into a picture in memory.
class HeadlessTarget final : public RenderTarget {
public:
    // Throws std::runtime_error when SDL cannot make the picture or the renderer.
    explicit HeadlessTarget(int width, int height);
    ~HeadlessTarget() override;
    SDL_Renderer* Sdl() const override { return renderer_; }
    void Present() override {}

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

struct WindowOptions {
    std::string title = "DalboPhone";
    int width = 0;   // 0: the reference layout scaled to fit the screen
    int height = 0;
    bool vsync = false;
};

// A resizable window and its renderer (accelerated where the system has one, else software).
// SDL's video must be initialised first and quit after.
class WindowTarget final : public RenderTarget {
public:
    // Throws std::runtime_error with SDL's reason when the window cannot be opened.
    explicit WindowTarget(const WindowOptions& options);
    ~WindowTarget() override;
    SDL_Renderer* Sdl() const override { return renderer_; }
    void Present() override;
    SDL_Window* Window() const { return window_; }
    // Output pixels per window coordinate (above 1 on high-density screens), for mapping
    // pointer positions into the output.
    Vector2 PixelsPerPoint() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
