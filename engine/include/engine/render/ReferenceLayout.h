#pragma once
// The reference layout every picture is made for: 800 x 1280 pixels in portrait. Draw lists,
// pointer input and screenshots of the headless host use these pixels; a window shows them
// scaled (see Letterbox.h).
#include "engine/core/Math.h"

namespace engine {

inline constexpr int kReferenceWidth = 800;
inline constexpr int kReferenceHeight = 1280;
inline constexpr Vector2 kReferenceSize{kReferenceWidth, kReferenceHeight};

}  // namespace engine
