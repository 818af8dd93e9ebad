#pragma once
// How a layout (in reference units, ReferenceLayout.h) sits in a target of some pixel size:
// scaled as large as fits while keeping its aspect, centred, with bars (drawn black) on the two
// other sides. Maps points both ways, so that drawing and pointer input agree. A layout made for
// the target's own aspect fills it without bars: that is how the renderer draws a frame, and
// a window shows a simulated screen of another aspect (--screen) between bars.
#include "engine/core/Math.h"

namespace engine {

struct Letterbox {
    float scale = 1;
    Vector2 offset;  // target pixels from the target's top-left corner to the layout's
    Vector2 layout;  // the layout's size in reference units

    // The letterbox of `layout` in a target of `width` x `height` pixels. The offset is whole
    // pixels, so that unscaled pictures stay sharp.
    static Letterbox Fit(Vector2 layout, int width, int height);

    Vector2 ToTarget(Vector2 reference) const { return offset + reference * scale; }
    Vector2 ToReference(Vector2 target) const { return (target - offset) / scale; }
    Rect ToTarget(Rect reference) const;
    // The part of the target the layout covers.
    Rect Area() const;
};

}  // namespace engine
