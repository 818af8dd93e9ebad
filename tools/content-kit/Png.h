#pragma once
// Encodes pictures as PNG (8-bit RGBA, zlib at a fixed level, one filter choice per row), so the
// same picture always gives the same bytes.
#include "Image.h"

#include <cstdint>
#include <vector>

namespace contentkit {

std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace contentkit
