/*
 * Turns each group of four source bytes into two opaque RGBA pixels, in integers scaled by 256.
 * The size checks all come before the first write. PutPixel then runs twice per group, with each
 * pixel's own luma and the chroma offsets the two share.
 */
#include "YuyvToRgba.h"

#include <algorithm>

namespace engine {
namespace {

std::uint8_t Clamp(int value) { return static_cast<std::uint8_t>(std::clamp(value >> 8, 0, 255)); }

void PutPixel(int luma, int d, int e, std::uint8_t* out) {
    // The 128 makes the shift by 8 in Clamp round to nearest: luma 235 without chroma gives 65390,
    // so 255.
    const int c = 298 * (luma - 16) + 128;
    out[0] = Clamp(c + 409 * e);
    out[1] = Clamp(c - 100 * d - 208 * e);
    out[2] = Clamp(c + 516 * d);
    out[3] = 255;
}

}  // namespace

bool ConvertYuyvToRgba(std::span<const std::uint8_t> yuyv, int width, int height, std::size_t stride,
                       std::span<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || width % 2 != 0) return false;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t rowBytes = w * 2;
    if (stride < rowBytes) return false;
    // The last row needs no padding: width 4, height 2 and stride 10 take 10 + 8 = 18 bytes.
    if (yuyv.size() < stride * (h - 1) + rowBytes) return false;
    if (rgba.size() < w * h * 4) return false;

    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = yuyv.data() + y * stride;
        std::uint8_t* out = rgba.data() + y * w * 4;
        for (std::size_t pair = 0; pair < w / 2; ++pair, in += 4, out += 8) {
            const int d = in[1] - 128;
            const int e = in[3] - 128;
            PutPixel(in[0], d, e, out);
            PutPixel(in[2], d, e, out + 4);
        }
    }
    return true;
}

}  // namespace engine
