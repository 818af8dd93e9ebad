/*
 * Reads single pixels from a picture held as tightly packed rows of three bytes per pixel and
 * writes that picture to a PNG file.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::uint32_t Screenshot::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return 0;
    // In a picture 4 pixels wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

bool Screenshot::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (Empty()) {
        error = "no picture has been drawn";
        return false;
    }
    // The surface borrows `rgb` instead of copying it, so SDL_FreeSurface leaves those bytes
    // alone.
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

}  // namespace engine
