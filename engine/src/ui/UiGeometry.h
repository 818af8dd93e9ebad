#pragma once
// Where UI objects are: each object's map from its own space to UI world space (the reference
// layout, origin bottom-left, y up) and its rectangle, built from the root down; and the
// conversions between world, screen (origin top-left, y down) and an object's own plane.
// Pointers and the screen see the world straight along z, so an object's own plane is its z = 0
// plane seen that way.
#include "engine/core/Math.h"

#include <array>
#include <optional>

namespace engine {
class GameObject;
}

namespace engine::detail {

// An affine map of 3D points: the images of the x, y and z axes, then the translation.
struct Affine {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t;

    Vector3 Apply(Vector3 p) const { return x * p.x + y * p.y + z * p.z + t; }
    Vector2 Apply(Vector2 p) const {
        Vector3 world = x * p.x + y * p.y + t;
        return {world.x, world.y};
    }
    // First `inner`, then this.
    Affine operator*(const Affine& inner) const;
    // From a position, a rotation and a scale (scale first, then rotation, then position).
    static Affine FromLocal(Vector3 position, Quaternion rotation, Vector3 scale);
};

// An object's map to world space and its rectangle in its own space (empty at the origin for an
// object without a RectTransform).
struct Placement {
    Affine toWorld;
    Rect rect;
};

// The child's placement from its parent's.
Placement PlaceChild(const Placement& parent, const GameObject& child);
// The object's placement, built from its root down.
Placement PlaceObject(const GameObject& object);

Vector2 WorldToScreen(Vector2 world);
Vector2 ScreenToWorld(Vector2 screen);

// The corners of `local` (a rectangle in the placement's own space) on the screen, in the order
// top-left, top-right, bottom-right, bottom-left of the rectangle.
std::array<Vector2, 4> ScreenCorners(const Affine& toWorld, const Rect& local);
// The smallest axis-aligned rectangle around the points.
Rect Bounds(const std::array<Vector2, 4>& points);
// Whether the corners (as ScreenCorners gives them) form an axis-aligned rectangle.
bool IsAxisAligned(const std::array<Vector2, 4>& corners);

// The point of the object's own plane that a screen point lies over; none when the plane is
// seen edge-on.
std::optional<Vector2> ScreenToLocal(const Affine& toWorld, Vector2 screen);
// The same for a world point.
std::optional<Vector2> WorldToLocal(const Affine& toWorld, Vector2 world);

// The overlap of two rectangles (empty, with zero size, when they don't meet).
Rect Intersect(const Rect& a, const Rect& b);
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace engine::detail
