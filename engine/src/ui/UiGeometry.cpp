/*
 * Places UI objects by composing affine maps, and does the rectangle arithmetic for drawing and
 * hit tests. Placements are built root first, because a RectTransform needs its parent's rectangle
 * before its own position is known. Screen conversion flips y about the height of the current
 * reference layout, so a result holds only for the layout in force at the call.
 */
#include "UiGeometry.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/render/ReferenceLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::detail {
namespace {

Vector3 Linear(const Affine& map, Vector3 v) { return map.x * v.x + map.y * v.y + map.z * v.z; }

}  // namespace

// The inner axes are directions and take only the linear part; the inner origin is a point and
// takes the translation too. If this doubles and then moves by (10, 0, 0), an inner t of (3, 0, 0)
// becomes (16, 0, 0).
Affine Affine::operator*(const Affine& inner) const {
    return {Linear(*this, inner.x), Linear(*this, inner.y), Linear(*this, inner.z), Apply(inner.t)};
}

Affine Affine::FromLocal(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Most UI objects are neither turned nor scaled: the same axes without the rotations.
    if (rotation == Quaternion::Identity() && scale == Vector3{1, 1, 1}) return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, position};
    return {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0}, rotation * Vector3{0, 0, scale.z},
            position};
}

Placement PlaceChild(const Placement& parent, const GameObject& child) {
    const Transform& transform = child.GetTransform();
    const RectTransform* rect = child.GetRectTransform();
    Vector3 position = rect ? rect->LocalPosition(parent.rect) : transform.LocalPosition();
    Affine local = Affine::FromLocal(position, transform.LocalRotation(), transform.LocalScale());
    // An object without a RectTransform passes an empty rectangle on, so RectTransforms directly
    // below it are placed against zero size.
    return {parent.toWorld * local, rect ? rect->GetRect(parent.rect) : Rect{}};
}

Placement PlaceObject(const GameObject& object) {
    std::vector<const GameObject*> chain;
    // Parents can only be followed upwards, so the chain is gathered first and then applied in
    // reverse, starting from the identity map.
    for (const GameObject* step = &object; step; step = step->Parent()) chain.push_back(step);
    Placement placement;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placement = PlaceChild(placement, **it);
    return placement;
}

// The flip is its own inverse: over a layout 1080 high, y 100 becomes 980, and 980 becomes 100
// again.
Vector2 WorldToScreen(Vector2 world) { return {world.x, CurrentReferenceLayout().y - world.y}; }
Vector2 ScreenToWorld(Vector2 screen) { return {screen.x, CurrentReferenceLayout().y - screen.y}; }

std::array<Vector2, 4> ScreenCorners(const Affine& toWorld, const Rect& local) {
    const Vector2 min = local.Min(), max = local.Max();
    return {WorldToScreen(toWorld.Apply(Vector2{min.x, max.y})), WorldToScreen(toWorld.Apply(max)),
            WorldToScreen(toWorld.Apply(Vector2{max.x, min.y})), WorldToScreen(toWorld.Apply(min))};
}

Rect Bounds(const std::array<Vector2, 4>& points) {
    // Starts from a real point, not from zero, which would stretch the result to the origin.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vector2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool IsAxisAligned(const std::array<Vector2, 4>& corners) {
    constexpr float kTolerance = 1e-3f;
    auto same = [](float a, float b) { return std::abs(a - b) <= kTolerance; };
    // Top and bottom edges horizontal and the sides vertical, or the rectangle turned a quarter.
    return (same(corners[0].y, corners[1].y) && same(corners[1].x, corners[2].x) &&
            same(corners[2].y, corners[3].y) && same(corners[3].x, corners[0].x)) ||
           (same(corners[0].x, corners[1].x) && same(corners[1].y, corners[2].y) &&
            same(corners[2].x, corners[3].x) && same(corners[3].y, corners[0].y));
}

std::optional<Vector2> WorldToLocal(const Affine& toWorld, Vector2 world) {
    // Solve x.xy * u + y.xy * v = world - t.xy.
    const float a = toWorld.x.x, b = toWorld.y.x, c = toWorld.x.y, d = toWorld.y.y;
    const float determinant = a * d - b * c;
    // The determinant is the plane's area scale as seen along z. It vanishes for a plane turned
    // edge-on or scaled to nothing, where the division below has no answer.
    if (std::abs(determinant) < 1e-8f) return std::nullopt;
    const float px = world.x - toWorld.t.x, py = world.y - toWorld.t.y;
    // Cramer's rule. With a scale of 2 and t at (10, 0), the world point (16, 4) gives px 6, py 4
    // and determinant 4, hence (3, 2).
    return Vector2{(d * px - b * py) / determinant, (a * py - c * px) / determinant};
}

std::optional<Vector2> ScreenToLocal(const Affine& toWorld, Vector2 screen) {
    return WorldToLocal(toWorld, ScreenToWorld(screen));
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float minX = std::max(a.x, b.x), minY = std::max(a.y, b.y);
    const float maxX = std::min(a.x + a.width, b.x + b.width), maxY = std::min(a.y + a.height, b.y + b.height);
    // Without this, rectangles apart would give a negative size: x spans 0 to 10 and 15 to 20
    // would come out -5 wide.
    if (maxX <= minX || maxY <= minY) return {minX, minY, 0, 0};
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that share only an edge don't overlap, yet a
    // zero-size one strictly inside the other does.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace engine::detail
