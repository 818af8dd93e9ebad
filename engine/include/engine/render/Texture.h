#pragma once
// A picture in memory: width × height pixels, 8-bit RGBA, rows from the top, no padding.
// Decoded from PNG or JPEG bytes (bundles, the resources folder, downloaded pictures) or made
// by code. Main thread only.
#include "engine/assets/AssetObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture : public AssetObject {
public:
    // `rgba` holds width * height * 4 bytes.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    // Decodes an image file held in memory (PNG, JPEG). Null with `error` set when the bytes
    // are not a picture; the error names `name`.
    static std::shared_ptr<Texture> Decode(std::string name, std::span<const std::uint8_t> bytes, std::string& error);

    // 0 × 0 with no pixels once invalidated.
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t PixelAt(int x, int y) const;

protected:
    void ReleaseContent() override;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
