/*
 * Checks the triangles that AppendRoundedRect produces by measuring them instead of comparing
 * vertices. Measure reduces a triangle list to its total area and bounding box, which the tests
 * hold against the exact area and edges of the rounded rectangle, so the way the shape is split
 * into triangles may change freely.
 */
#include "render/ShapeMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

struct Coverage {
    float area = 0;
    // The infinities let the first point replace all four bounds; an empty list leaves them
    // infinite and the area 0.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
};

Coverage Measure(const std::vector<Vector2>& triangles) {
    Coverage c;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = triangles[i], b = triangles[i + 1], d = triangles[i + 2];
        // Half the cross product of two edges. The absolute value makes the winding irrelevant,
        // and overlapping triangles count twice, so they would push the area above the exact
        // value.
        c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    for (Vector2 p : triangles) {
        c.minX = std::min(c.minX, p.x), c.minY = std::min(c.minY, p.y);
        c.maxX = std::max(c.maxX, p.x), c.maxY = std::max(c.maxY, p.y);
    }
    return c;
}

TEST(ShapeMesh, CoversTheRoundedRectangle) {
    struct Case {
        Rect rect;
        float radius;
        float effectiveRadius;
    } const cases[] = {
        {{10, 20, 100, 50}, 0, 0},
        {{10, 20, 100, 50}, 12, 12},
        {{0, 0, 80, 80}, 40, 40},    // a circle
        {{0, 0, 80, 40}, 100, 20},   // clamped: a capsule
    };
    for (const Case& c : cases) {
        std::vector<Vector2> triangles;
        AppendRoundedRect(c.rect, c.radius, triangles);
        ASSERT_EQ(triangles.size() % 3, 0u);
        const Coverage coverage = Measure(triangles);
        const float r = c.effectiveRadius;
        // Each corner square loses r² - πr²/4, which makes (4 - π)r² for the four. The 80 x 80
        // case with r = 40 gives 6400 - 1373.5 = 5026.5, the area of the circle.
        const float exact = c.rect.width * c.rect.height - (4 - std::numbers::pi_v<float>) * r * r;
        // The arcs are polygons inside the true arcs: a little less area, never more.
        EXPECT_LE(coverage.area, exact + 0.01f) << c.radius;
        EXPECT_GE(coverage.area, exact * 0.99f) << c.radius;
        EXPECT_FLOAT_EQ(coverage.minX, c.rect.x);
        EXPECT_FLOAT_EQ(coverage.minY, c.rect.y);
        EXPECT_FLOAT_EQ(coverage.maxX, c.rect.x + c.rect.width);
        EXPECT_FLOAT_EQ(coverage.maxY, c.rect.y + c.rect.height);
    }
}

// A zero width and a negative height both count as empty, and nothing is appended to the list.
TEST(ShapeMesh, AnEmptyRectangleHasNoTriangles) {
    std::vector<Vector2> triangles;
    AppendRoundedRect({0, 0, 0, 10}, 3, triangles);
    AppendRoundedRect({0, 0, 10, -1}, 0, triangles);
    EXPECT_TRUE(triangles.empty());
}

}  // namespace
}  // namespace engine
