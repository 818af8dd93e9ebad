// OpenEXR lightmaps as read from asset bundles.
#include "assets/ExrImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (!engine::IsExr(bytes)) return 0;
    std::string error;
    const auto image = engine::DecodeExr(bytes, error);
    // Four values per pixel: a 3 x 2 picture needs 24. Widening each factor first keeps the
    // product from overflowing a narrower type.
    if (image && image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4) __builtin_trap();
    // A refusal must give its reason.
    if (!image && error.empty()) __builtin_trap();
    return 0;
}
