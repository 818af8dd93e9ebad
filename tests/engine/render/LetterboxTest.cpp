/*
 * Checks how a layout is scaled to fit a target and centred in it, and how points are mapped
 * between the two. The scale is the smaller of the width and height ratios, and the space left
 * over is split into two equal bars. ToTarget() multiplies by the scale and adds the offset;
 * ToReference() undoes that.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Letterbox, FitsTheLayoutCentredBetweenBars) {
    struct Case {
        int width, height;
        float scale;
        Vector2 offset;
    } const cases[] = {
        {800, 1280, 1, {0, 0}},
        {400, 640, 0.5f, {0, 0}},
        {1000, 1280, 1, {100, 0}},   // wider: bars left and right
        {800, 1600, 1, {0, 160}},    // taller: bars above and below
        {1920, 1080, 0.84375f, {622, 0}},  // landscape window; the offset is whole pixels
        {801, 1280, 1, {0, 0}},
    };
    // For 1920 x 1080 the scale is 1080 / 1280 = 0.84375, which makes the layout 675 wide. Half
    // the rest is 622.5, rounded down to 622. A width of 801 leaves half a pixel, which becomes 0.
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit({800, 1280}, c.width, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(box.offset, c.offset) << c.width << "x" << c.height;
        const Rect area = box.Area();
        EXPECT_LE(area.x + area.width, static_cast<float>(c.width) + 0.01f);
        EXPECT_LE(area.y + area.height, static_cast<float>(c.height) + 0.01f);
    }
}

TEST(Letterbox, MapsPointsBothWays) {
    const Letterbox box = Letterbox::Fit({800, 1280}, 1000, 800);  // scale 0.625, offset (250, 0)
    // The point (400, 640) becomes 400 x 0.625 + 250 = 500 and 640 x 0.625 = 400.
    struct Case {
        Vector2 reference, target;
    } const cases[] = {
        {{0, 0}, {250, 0}},
        {{800, 1280}, {750, 800}},
        {{400, 640}, {500, 400}},
        {{-80, 0}, {200, 0}},  // a point on a bar maps outside the layout
    };
    for (const Case& c : cases) {
        const Vector2 target = box.ToTarget(c.reference);
        EXPECT_NEAR(target.x, c.target.x, 1e-3f);
        EXPECT_NEAR(target.y, c.target.y, 1e-3f);
        // Starts from the expected target, not the computed one, so an error in ToTarget() cannot
        // cancel out here.
        const Vector2 back = box.ToReference(c.target);
        EXPECT_NEAR(back.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(back.y, c.reference.y, 1e-3f);
    }
}

TEST(Letterbox, ALayoutOfTheTargetsAspectFillsItAtItsRealPixels) {
    // The 20:9 phone: 800 x 1777.8 units drawn at 1080 x 2400 pixels, no bars.
    const Letterbox box = Letterbox::Fit({800, 800.0f * 2400 / 1080}, 1080, 2400);
    EXPECT_FLOAT_EQ(box.scale, 1.35f);
    EXPECT_EQ(box.offset, (Vector2{0, 0}));
    EXPECT_NEAR(box.Area().height, 2400, 1e-2);
    EXPECT_NEAR(box.ToReference({540, 2400}).y, 1777.78f, 1e-2);
}

TEST(Letterbox, AnEmptyTargetKeepsAUsableMapping) {
    const Letterbox box = Letterbox::Fit({800, 1280}, 0, 0);
    // A scale of zero would make the way back divide by zero, so an empty target must still get a
    // scale that can be undone.
    EXPECT_EQ(box.ToReference(box.ToTarget(Vector2{10, 20})), (Vector2{10, 20}));
}

}  // namespace
}  // namespace engine
