#pragma once
// The reference layout the interface is made in: 800 units wide, as tall as the screen's aspect
// makes it (800 x 1280 on a 5:8 screen, 800 x 1777.8 on a 1080 x 2400 phone). Draw lists, pointer
// input, UI world space and scripted runs use these units; the renderer draws them at the
// target's real pixel size (units times Width() / 800), so nothing is letterboxed and pictures
// and texts stay sharp.
//
// UI world space has its origin at the layout's bottom-left corner, y up; screen space (draw
// lists, pointers) its origin at the top-left, y down: screen.y = layout height - world.y.
#include "engine/core/Math.h"

namespace engine {

inline constexpr float kReferenceWidth = 800;
// The layout's height on the default 800 x 1280 screen.
inline constexpr float kDefaultReferenceHeight = 1280;

// The layout of a screen of `width` x `height` pixels; the default 800 x 1280 layout when
// either is zero or below.
Vector2 ReferenceLayoutOf(int width, int height);
// The layout of the installed screen (Platform().screen); the default without one.
Vector2 CurrentReferenceLayout();

}  // namespace engine
