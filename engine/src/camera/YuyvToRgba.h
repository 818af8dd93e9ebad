#pragma once
// Webcam pictures in packed YUYV 4:2:2 (Y0 U Y1 V for each pair of pixels, BT.601 studio range,
// as UVC cameras send them) into RGBA.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Converts a `width` x `height` picture whose rows are `stride` bytes apart. False, with `rgba`
// untouched, when the sizes don't fit: a width that is odd or not positive, a stride shorter than
// a row, a source shorter than its rows (a damaged frame), or `rgba` smaller than width * height * 4.
bool ConvertYuyvToRgba(std::span<const std::uint8_t> yuyv, int width, int height, std::size_t stride,
                       std::span<std::uint8_t> rgba);

}  // namespace engine
