#pragma once
// How much room a text takes, in reference units, laid out as the renderer lays it out (the
// same line breaks and line height, measured at the reference size): for labels that size
// their container to their text (ContentSizeFitter, toasts). Uses the interface's typefaces
// (FontLibrary::DefaultFiles), opened on first use. Main thread only.
#include "engine/core/Math.h"

#include <optional>
#include <string_view>

namespace engine {

// The width of the widest line and the height of all lines of `text` at `fontSize`, wrapped at
// `wrapWidth` when given (else one line per "\n"). 0 x 0 for a text with nothing to draw.
// Throws std::runtime_error when the typefaces cannot be opened.
Vector2 MeasureText(std::string_view text, float fontSize, bool bold, std::optional<float> wrapWidth);

}  // namespace engine
