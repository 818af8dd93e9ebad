/*
 * Covers the shape with pieces that meet edge to edge and do not overlap: a middle column of full
 * height, a strip on each side between the corners, and four quarter-circle fans. The pieces are
 * appended to the caller's list, and what is already in it stays.
 */
#include "render/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

void AppendRect(float x0, float y0, float x1, float y1, std::vector<Vector2>& out) {
    // Drops pieces without area: with a radius of half the width, the middle column is empty.
    if (x1 <= x0 || y1 <= y0) return;
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// A quarter circle around `centre` from angle `start` (radians, y down) over a quarter turn.
void AppendCorner(Vector2 centre, float radius, float start, int segments, std::vector<Vector2>& out) {
    const float step = std::numbers::pi_v<float> / 2 / static_cast<float>(segments);
    Vector2 previous = centre + Vector2{std::cos(start), std::sin(start)} * radius;
    for (int i = 1; i <= segments; ++i) {
        const float angle = start + step * static_cast<float>(i);
        const Vector2 point = centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
        out.insert(out.end(), {centre, previous, point});
        previous = point;
    }
}

}  // namespace

void AppendRoundedRect(Rect rect, float radius, std::vector<Vector2>& triangles) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // A 100 x 20 rectangle asked for radius 50 gets 10.
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (r <= 0) {
        AppendRect(x0, y0, x1, y1, triangles);
        return;
    }
    AppendRect(x0 + r, y0, x1 - r, y1, triangles);
    AppendRect(x0, y0 + r, x0 + r, y1 - r, triangles);
    AppendRect(x1 - r, y0 + r, x1, y1 - r, triangles);
    // Radius 12 gives 4 segments per corner; the count stays between 2 and 16.
    const int segments = std::clamp(static_cast<int>(std::ceil(r / 3)), 2, 16);
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    // With y down, angle 0 points right and a quarter turn points down, so the corners follow
    // clockwise.
    AppendCorner({x1 - r, y1 - r}, r, 0, segments, triangles);             // bottom right
    AppendCorner({x0 + r, y1 - r}, r, kQuarter, segments, triangles);      // bottom left
    AppendCorner({x0 + r, y0 + r}, r, 2 * kQuarter, segments, triangles);  // top left
    AppendCorner({x1 - r, y0 + r}, r, 3 * kQuarter, segments, triangles);  // top right
}

}  // namespace engine
