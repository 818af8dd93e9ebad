/*
 * Holds the canvas a frame is drawn on, either in memory alone or shown in an SDL window. For a
 * window the order per frame is FrameCanvas, drawing, then Present, which uploads the canvas to a
 * streaming texture and stretches it over the letterboxed area of the output. That area is worked
 * out from the canvas's own size, so it follows the latest FrameCanvas call.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/ReferenceLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

Letterbox CanvasLetterbox(const PixelCanvas& canvas, int width, int height) {
    return Letterbox::Fit(ReferenceLayoutOf(canvas.Width(), canvas.Height()), width, height);
}

}  // namespace

PixelCanvas& HeadlessTarget::FrameCanvas(int width, int height) {
    if (canvas_.Width() != width || canvas_.Height() != height) canvas_.Resize(width, height);
    return canvas_;
}

Letterbox HeadlessTarget::OutputLetterbox() const { return CanvasLetterbox(canvas_, canvas_.Width(), canvas_.Height()); }

WindowTarget::WindowTarget(const WindowOptions& options) {
    int width = options.width > 0 ? options.width : static_cast<int>(kReferenceWidth);
    int height = options.height > 0 ? options.height : static_cast<int>(kDefaultReferenceHeight);
    // No larger than nine tenths of the desktop's usable area, in the same aspect.
    SDL_Rect usable{0, 0, width, height};
    SDL_GetDisplayUsableBounds(0, &usable);
    // One ratio scales both sides, and the 1.0 keeps a small window from growing. A request of
    // 1000 x 1800 on a usable 1600 x 1000 gives min(1, 1.44, 0.5) = 0.5, so the window opens at
    // 500 x 900.
    const double fit = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
    width = std::max(1, static_cast<int>(width * fit));
    height = std::max(1, static_cast<int>(height * fit));
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    // The software fallback is requested without the vsync flag.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        // Copied first, since destroying the window may change SDL's error text. The destructor
        // does not run when a constructor throws, so the window has to be released here.
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot draw in the window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, 100, 100);
}

WindowTarget::~WindowTarget() {
    // The texture belongs to the renderer and the renderer to the window, hence this order. There
    // is no texture before the first Present.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void WindowTarget::OutputSize(int& width, int& height) const { SDL_GetRendererOutputSize(renderer_, &width, &height); }

Letterbox WindowTarget::OutputLetterbox() const {
    int width = 0, height = 0;
    OutputSize(width, height);
    return CanvasLetterbox(canvas_, width, height);
}

PixelCanvas& WindowTarget::FrameCanvas(int width, int height) {
    // At least one pixel a side, because SDL refuses to create a texture with a zero dimension.
    width = std::max(1, width), height = std::max(1, height);
    if (canvas_.Width() != width || canvas_.Height() != height) canvas_.Resize(width, height);
    return canvas_;
}

void WindowTarget::Present() {
    if (!texture_ || textureWidth_ != canvas_.Width() || textureHeight_ != canvas_.Height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvas_.Width(),
                                     canvas_.Height());
        // A failure leaves texture_ null, so this frame is skipped and the next Present tries
        // again.
        if (!texture_) {
            log::Warning("The frame cannot be shown: {0}", SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        textureWidth_ = canvas_.Width();
        textureHeight_ = canvas_.Height();
    }
    // The pitch is in bytes, four for each 0xAARRGGBB word of the canvas.
    SDL_UpdateTexture(texture_, nullptr, canvas_.Pixels().data(), canvas_.Width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Blackens the bars that the picture leaves uncovered.
    SDL_RenderClear(renderer_);
    const Rect area = OutputLetterbox().Area();
    const SDL_Rect target{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(std::lround(area.width)),
                          static_cast<int>(std::lround(area.height))};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

Vector2 WindowTarget::PixelsPerPoint() const {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // Guards the divisions below. On a high-density display an 800 wide window with 1600 output
    // pixels gives 2.
    if (windowWidth <= 0 || windowHeight <= 0) return {1, 1};
    return {static_cast<float>(outputWidth) / static_cast<float>(windowWidth),
            static_cast<float>(outputHeight) / static_cast<float>(windowHeight)};
}

}  // namespace engine
