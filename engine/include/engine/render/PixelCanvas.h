#pragma once
// A picture being drawn: Width() x Height() opaque pixels, each a 32-bit word 0xAARRGGBB (SDL's
// ARGB8888), rows from the top. The renderer draws frames into one; a window shows it, a
// headless host keeps it. Main thread only.
#include "engine/render/Screenshot.h"

#include <cstdint>
#include <vector>

namespace engine {

class PixelCanvas {
public:
    PixelCanvas(int width, int height) { Resize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changes the size; the pixels become black.
    void Resize(int width, int height);
    void Clear(std::uint32_t argb);

    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const std::uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    // The pixel at (x, y) as 0xRRGGBB; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

    // The picture as rows of R, G, B bytes.
    Screenshot ToScreenshot() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
