/*
 * Converts the screen's pixel measures to canvas units.
 */
#include "engine/platform/Screen.h"

#include "engine/render/ReferenceLayout.h"

namespace engine {

Vector2 Screen::CanvasSize() const { return ReferenceLayoutOf(Width(), Height()); }

Rect Screen::SafeAreaInCanvas() const {
    const ScreenRect area = SafeArea();
    // One factor from the width serves both axes; a width of 0 takes 1 to avoid dividing by zero.
    const float units = Width() > 0 ? kReferenceWidth / static_cast<float>(Width()) : 1;
    return {area.x * units, area.y * units, area.width * units, area.height * units};
}

}  // namespace engine
