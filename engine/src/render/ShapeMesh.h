#pragma once
// Triangles that fill a rectangle with rounded corners: the straight middle parts as
// rectangles (two triangles each, which the software renderer fills as rectangles) and each
// corner as a fan around its arc's centre.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// Appends the triangles (three points each) of `rect` with corners of `radius` (clamped to half
// the shorter side; 0 gives one rectangle). Arcs get more points the larger they are.
void AppendRoundedRect(Rect rect, float radius, std::vector<Vector2>& triangles);

}  // namespace engine
