#pragma once
// Baked lightmaps in OpenEXR, read with the OpenEXR library from the bytes in memory: single-part
// scanline images, uncompressed or ZIP/ZIPS compressed, channels R, G, B (and A) of type HALF or
// FLOAT, turned into RGBA8 (values clamped to 0..1, times 255 rounded; alpha 255 when there is
// none). Other files are refused with an error naming what they use. Engine sources only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ExrImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// Do the bytes start with the OpenEXR magic number?
bool IsExr(std::span<const std::uint8_t> bytes);
// The picture, or none with `error` naming what is damaged or unsupported ("EXR: ...").
std::optional<ExrImage> DecodeExr(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
