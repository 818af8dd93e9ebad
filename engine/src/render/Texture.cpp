/*
 * Holds a texture's pixels as rows of 4 bytes, R, G, B, A, and fills them by decoding a PNG, JPEG
 * or OpenEXR picture from memory. The size and the pixels change together, and Resize, LoadImage
 * and ReleaseContent end such a change with MarkChanged, so that a copy made earlier can be told
 * to be out of date. A picture that fails to decode leaves the old size and pixels as they were.
 */
#include "engine/render/Texture.h"

#include "assets/ExrImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RWDeleter {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};

}  // namespace

// One counter for all textures, starting at 1: no two calls get the same number, on whichever
// thread, and 0 is never handed out.
std::uint64_t Texture::NextVersion() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

Texture::Texture(int width, int height, std::string name)
    : AssetObject(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {}

void Texture::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    MarkChanged();
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes) {
    std::string error;
    return LoadImage(bytes, error);
}

bool Texture::LoadImage(std::span<const std::uint8_t> bytes, std::string& error) {
    if (IsExr(bytes)) {
        std::optional<ExrImage> image = DecodeExr(bytes, error);
        if (!image) return false;
        width_ = image->width;
        height_ = image->height;
        pixels_ = std::move(image->rgba);
        MarkChanged();
        return true;
    }
    error = "it is not a PNG, JPEG or OpenEXR picture, or a damaged one";
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    std::unique_ptr<SDL_RWops, RWDeleter> stream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!stream) return false;
    if (!IMG_isPNG(stream.get()) && !IMG_isJPG(stream.get())) return false;
    // The 0 leaves closing the stream to `stream`; with 1 it would be closed twice.
    const Surface decoded(IMG_Load_RW(stream.get(), 0));
    if (!decoded) return false;
    // SDL_PIXELFORMAT_RGBA32 is R, G, B, A in memory whatever the byte order of the machine.
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad a surface's rows: `pitch` can be larger than the width
    // times 4, while `pixels_` has no gaps.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(row), source + static_cast<std::ptrdiff_t>(row) * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba.get());
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_ = std::move(pixels);
    MarkChanged();
    error.clear();
    return true;
}

// Outside the picture reads as 0. R is packed highest: the bytes 255, 128, 0, 255 give 0xFF8000FF.
std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void Texture::ReleaseContent() {
    width_ = 0;
    height_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    MarkChanged();
}

}  // namespace engine
