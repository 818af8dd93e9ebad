#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/ReferenceLayout.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

std::uint32_t Screenshot::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return 0;
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

bool Screenshot::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (Empty()) {
        error = "no picture has been drawn";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb.data()), width, height, 24,
                                                              width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
    return saved;
}

Vector2 RenderTarget::OutputSize() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(Sdl(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

Screenshot RenderTarget::ReadPixels() const {
    Screenshot shot;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(Sdl(), &width, &height) != 0 || width <= 0 || height <= 0) return shot;
    shot.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // The clip rectangle would limit the read; the renderer leaves none set after drawing.
    if (SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGB24, shot.rgb.data(), width * 3) != 0) {
        log::Warning("The picture cannot be read back: {0}", SDL_GetError());
        shot.rgb.clear();
        return shot;
    }
    shot.width = width;
    shot.height = height;
    return shot;
}

HeadlessTarget::HeadlessTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make an offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
    }
}

HeadlessTarget::~HeadlessTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

WindowTarget::WindowTarget(const WindowOptions& options) {
    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        // As large as fits the screen's usable area, in the layout's aspect.
        SDL_Rect usable{0, 0, kReferenceWidth, kReferenceHeight};
        SDL_GetDisplayUsableBounds(0, &usable);
        height = std::min(kReferenceHeight, usable.h * 9 / 10);
        width = height * kReferenceWidth / kReferenceHeight;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot draw in the window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, kReferenceWidth / 8, kReferenceHeight / 8);
}

WindowTarget::~WindowTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void WindowTarget::Present() { SDL_RenderPresent(renderer_); }

Vector2 WindowTarget::PixelsPerPoint() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Vector2 output = OutputSize();
    if (windowWidth <= 0 || windowHeight <= 0) return {1, 1};
    return {output.x / static_cast<float>(windowWidth), output.y / static_cast<float>(windowHeight)};
}

}  // namespace engine
