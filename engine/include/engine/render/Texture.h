#pragma once
// A picture in memory: Width() x Height() pixels of 32-bit RGBA, four bytes per pixel in the
// order R, G, B, A, rows from the top of the picture. A plain value; no window or display
// needed.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture {
public:
    // Transparent black.
    Texture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // Decodes a PNG or JPEG picture into this texture, which takes the picture's size. Anything
    // else (another format, damaged bytes) answers false and leaves the texture as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
