#pragma once
// A picture in memory: Width() x Height() pixels of 32-bit RGBA, four bytes per pixel in the
// order R, G, B, A, rows from the top of the picture. No window or display needed.
//
// A texture loaded from an asset bundle is an asset object (engine/assets/AssetObject.h):
// unloading its bundle with the loaded objects invalidates it (0 x 0, no pixels, handles read
// empty). A copy is a texture of its own. Main thread only.
#include "engine/assets/AssetObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture : public AssetObject {
public:
    // Transparent black. `name` names it in messages (a bundle's asset name, a file).
    Texture(int width, int height, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t PixelAt(int x, int y) const;

    // Decodes a PNG, JPEG or OpenEXR picture into this texture, which takes the picture's size
    // (EXR values are clamped to 0..1 and stored as 8 bits). Anything else (another format,
    // damaged bytes) answers false with the reason in `error` and leaves the texture as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string& error);
    bool LoadImage(std::span<const std::uint8_t> bytes);

    // For pictures that change (video frames, camera pictures): write the pixels, then
    // MarkChanged so that drawing takes the new picture. Resize keeps nothing of the old one.
    std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
    void Resize(int width, int height);
    void MarkChanged() { version_ = NextVersion(); }
    // Changes whenever the picture may have changed (loads, resizes, MarkChanged). No two
    // textures of the process share a version, so a texture made where a freed one was is not
    // taken for it.
    std::uint64_t Version() const { return version_; }

protected:
    void ReleaseContent() override;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    static std::uint64_t NextVersion();

    std::uint64_t version_ = NextVersion();
};

}  // namespace engine
