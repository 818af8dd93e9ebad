#pragma once
// How the reference layout sits in a target of another size: scaled as large as fits while
// keeping its aspect, centred, with bars (drawn black) on the two other sides. Maps points both
// ways, so that drawing and pointer input agree.
#include "engine/core/Math.h"

namespace engine {

struct Letterbox {
    float scale = 1;
    Vector2 offset;  // target pixels from the target's top-left corner to the layout's

    // The letterbox of the reference layout in a target of `width` x `height` pixels. The
    // offset is whole pixels, so that unscaled pictures stay sharp.
    static Letterbox Fit(int width, int height);

    Vector2 ToTarget(Vector2 reference) const { return offset + reference * scale; }
    Vector2 ToReference(Vector2 target) const { return (target - offset) / scale; }
    Rect ToTarget(Rect reference) const;
    // The part of the target the layout covers.
    Rect Area() const;
};

}  // namespace engine
