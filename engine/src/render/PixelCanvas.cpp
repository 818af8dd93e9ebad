/*
 * Stores ARGB pixels row by row and exports them as RGB bytes.
 */
#include "engine/render/PixelCanvas.h"

#include "engine/render/Screenshot.h"

#include <algorithm>

namespace engine {

void PixelCanvas::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Widening before the product avoids int overflow. Old contents are lost: every pixel becomes
    // opaque black.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u);
}

void PixelCanvas::Clear(std::uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

std::uint32_t PixelCanvas::PixelAt(int x, int y) const {
    // Outside the canvas reads as 0, the same as black, since alpha is masked off.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x] & 0x00FFFFFFu;
}

Screenshot PixelCanvas::ToScreenshot() const {
    Screenshot shot;
    shot.width = width_;
    shot.height = height_;
    shot.rgb.resize(pixels_.size() * 3);
    std::uint8_t* out = shot.rgb.data();
    // Alpha is dropped: 0xFF102030 becomes the bytes 0x10, 0x20, 0x30.
    for (std::uint32_t pixel : pixels_) {
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
    }
    return shot;
}

}  // namespace engine
