/*
 * Scales the reference layout evenly into a target and centres it.
 */
#include "engine/render/Letterbox.h"

#include "engine/render/ReferenceLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    if (width <= 0 || height <= 0) return box;
    // The smaller ratio lets both sides fit. A target of twice the reference width and equal
    // height gets scale 1 and an x offset of half the reference width, rounded down to a whole
    // pixel.
    box.scale = std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
    box.offset = {std::floor((static_cast<float>(width) - kReferenceWidth * box.scale) / 2),
                  std::floor((static_cast<float>(height) - kReferenceHeight * box.scale) / 2)};
    return box;
}

Rect Letterbox::ToTarget(Rect reference) const {
    const Vector2 min = ToTarget(reference.Min());
    return {min.x, min.y, reference.width * scale, reference.height * scale};
}

Rect Letterbox::Area() const { return ToTarget(Rect{0, 0, kReferenceWidth, kReferenceHeight}); }

}  // namespace engine
