#pragma once
// A picture taken of a frame: rows of R, G, B bytes from the top, and its PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return rgb.empty(); }
    // The pixel at (x, y) as 0xRRGGBB; 0 outside the picture.
    std::uint32_t PixelAt(int x, int y) const;
    // Writes a PNG (the folder must exist); false with the reason in `error`.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace engine
