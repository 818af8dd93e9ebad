#pragma once
// The UI pass: appends what the UI trees show to a frame's draw list (see Canvas.h for the
// order of canvases). Each canvas's active objects are drawn parents before children, children
// in order; each enabled graphic in its object's rectangle, converted to screen space (a
// rotated or scaled rectangle becomes the quad of its four corners), its colour's alpha
// multiplied by the CanvasGroups above it. A RectMask clips its object's descendants to the
// mask's rectangle (its bounds on the screen). Graphics wholly outside the screen or the
// current clip, fully transparent or of no size are left out. Main thread only.
#include "engine/render/DrawList.h"

namespace engine {

void DrawUi(DrawList& list);

}  // namespace engine
