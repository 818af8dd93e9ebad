/*
 * Lays out a text without rendering it and returns the block's size in pixels, sharing one font
 * library created on the first call.
 */
#include "engine/render/TextMeasure.h"

#include "engine/render/FontLibrary.h"
#include "render/TextCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 MeasureText(std::string_view text, float fontSize, bool bold, std::optional<float> wrapWidth) {
    static FontLibrary fonts(FontLibrary::DefaultFiles());
    if (text.empty()) return {};
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    // The limit is rounded down, so 99.7 wraps at 99, but kept at 1 or more, so 0.4 wraps at 1.
    if (wrapWidth) style.wrapWidth = std::max(static_cast<int>(std::floor(*wrapWidth)), 1);
    const TextBlock block = LayOutText(fonts, text, style);
    return {static_cast<float>(block.width), static_cast<float>(block.height)};
}

}  // namespace engine
