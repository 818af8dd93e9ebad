#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : AssetObject(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width_ < 0 || height_ < 0 ||
        pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
        log::Error("Texture \"{0}\": {1} bytes do not make {2} x {3} RGBA pixels; the texture is left empty",
                   Name(), pixels_.size(), width_, height_);
        ReleaseContent();
    }
}

std::shared_ptr<Texture> Texture::Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = name + ": not a picture (" + (bytes.empty() ? "no data" : "too large") + ")";
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!decoded) {
        error = name + ": not a picture SDL_image can read (" + IMG_GetError() + ")";
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = name + ": converting the picture to RGBA failed (" + SDL_GetError() + ")";
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(std::move(name), width, height, std::move(pixels));
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture::ReleaseContent() {
    width_ = 0;
    height_ = 0;
    std::vector<std::uint8_t>().swap(pixels_);
}

}  // namespace engine
