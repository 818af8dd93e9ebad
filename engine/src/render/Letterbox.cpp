/*
 * Fits a layout into a target of another shape by one scale for both axes, centred with equal
 * bars.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(Vector2 layout, int width, int height) {
    Letterbox box;
    box.layout = layout;
    if (width <= 0 || height <= 0 || layout.x <= 0 || layout.y <= 0) return box;
    // The smaller ratio lets both sides fit: a 720x1280 layout in 1080x1280 gets min(1.5, 1) = 1
    // and an x offset of (1080 - 720) / 2 = 180.
    box.scale = std::min(static_cast<float>(width) / layout.x, static_cast<float>(height) / layout.y);
    box.offset = {std::floor((static_cast<float>(width) - layout.x * box.scale) / 2),
                  std::floor((static_cast<float>(height) - layout.y * box.scale) / 2)};
    return box;
}

Rect Letterbox::ToTarget(Rect reference) const {
    const Vector2 min = ToTarget(reference.Min());
    return {min.x, min.y, reference.width * scale, reference.height * scale};
}

Rect Letterbox::Area() const { return ToTarget(Rect{0, 0, layout.x, layout.y}); }

}  // namespace engine
