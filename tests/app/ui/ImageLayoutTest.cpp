/*
 * Checks how a video surface is laid out over its parent for a given turn. The fixture starts from
 * a layout that differs from the full-screen one in every value compared, so a value left alone
 * and a value rewritten can be told apart. Half and full turns must fill the parent, quarter turns
 * must swap the sides, and other angles must change nothing but the rotation.
 */
#include "ui/ImageLayout.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <gtest/gtest.h>

namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

// A screen-sized parent and a video surface laid out in some other way.
class StretchImageTest : public ::testing::Test {
protected:
    StretchImageTest() {
        parent.SetSizeDelta({800, 1280});
        surface.SetAnchorMin({0.2f, 0.3f});
        surface.SetAnchorMax({0.4f, 0.5f});
        surface.SetPivot({0, 1});
        surface.SetSizeDelta({10, 20});
        surface.SetAnchoredPosition({5, 7});
        // Puts x and y back as they are and changes z alone, so that the position set above is
        // kept.
        surface.SetLocalPosition({surface.LocalPosition().x, surface.LocalPosition().y, 3});
    }

    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::GameObject& parentObject = engine::GameObject::Create("Controls", engine::TransformKind::Rect);
    engine::RectTransform& parent = *parentObject.GetRectTransform();
    engine::RectTransform& surface = *parentObject.CreateChild("RawImage", engine::TransformKind::Rect).GetRectTransform();
};

TEST_F(StretchImageTest, UprightTheSurfaceFillsTheParent) {
    // Just the first round starts from the fixture's odd layout; the later ones start from a
    // surface that already fills the parent.
    for (const int angle : {0, 180, 360}) {
        ImageLayout::StretchImageFullScreen(surface, parent, angle);
        EXPECT_NEAR(surface.EulerAngles().z, angle % 360, kTolerance) << angle;
        ExpectNear(surface.AnchorMin(), {0, 0}, "anchor minimum");
        ExpectNear(surface.AnchorMax(), {1, 1}, "anchor maximum");
        ExpectNear(surface.Pivot(), {0.5f, 0.5f}, "pivot");
        ExpectNear(surface.OffsetMin(), {0, 0}, "offset minimum");
        ExpectNear(surface.OffsetMax(), {0, 0}, "offset maximum");
        ExpectNear(surface.AnchoredPosition(), {0, 0}, "anchored position");
        EXPECT_NEAR(surface.LocalPosition().z, 0, kTolerance);
        ExpectNear(surface.GetRect().Size(), {800, 1280}, "size");
    }
}

TEST_F(StretchImageTest, AtAQuarterTurnTheSurfaceCoversTheParentWithItsSidesSwapped) {
    for (const int angle : {-90, 90, 270}) {
        ImageLayout::StretchImageFullScreen(surface, parent, angle);
        // Angles are read back in 0..360: -90 becomes 270, 90 stays 90 and 270 stays 270.
        EXPECT_NEAR(surface.EulerAngles().z, (angle + 360) % 360, kTolerance) << angle;
        // d = 800 / 1280 = 0.625, f = 0.8
        ExpectNear(surface.AnchorMin(), {-0.3f, 0.1875f}, "anchor minimum");
        // Across, the anchors span 1.6, which is 1280 / 800, centred on 0.5: -0.3 to 1.3. Upwards
        // they span 0.625, from 0.1875 to 0.8125.
        ExpectNear(surface.AnchorMax(), {1.3f, 0.8125f}, "anchor maximum");
        ExpectNear(surface.Pivot(), {0.5f, 0.5f}, "pivot");
        ExpectNear(surface.OffsetMin(), {0, 0}, "offset minimum");
        ExpectNear(surface.OffsetMax(), {0, 0}, "offset maximum");
        EXPECT_NEAR(surface.LocalPosition().z, 0, kTolerance);
        // 1.6 x 800 is 1280 and 0.625 x 1280 is 800; turned by a quarter, that covers the 800 x
        // 1280 parent exactly.
        ExpectNear(surface.GetRect().Size(), {1280, 800}, "size");
        ExpectNear(surface.RectInParent().Center(), parent.GetRect().Center(), "centre");
    }
}

// 45 is no multiple of 90, so the anchors, pivot, size and position must still be the fixture's.
TEST_F(StretchImageTest, AtAnyOtherAngleOnlyTheRotationChanges) {
    ImageLayout::StretchImageFullScreen(surface, parent, 45);
    EXPECT_NEAR(surface.EulerAngles().z, 45, kTolerance);
    ExpectNear(surface.AnchorMin(), {0.2f, 0.3f}, "anchor minimum");
    ExpectNear(surface.AnchorMax(), {0.4f, 0.5f}, "anchor maximum");
    ExpectNear(surface.Pivot(), {0, 1}, "pivot");
    ExpectNear(surface.SizeDelta(), {10, 20}, "size delta");
    ExpectNear(surface.AnchoredPosition(), {5, 7}, "anchored position");
    EXPECT_NEAR(surface.LocalPosition().z, 3, kTolerance);
}

// The angle replaces the z part and is not added to it: 30 becomes 45, not 75, while 10 and 20
// stay.
TEST_F(StretchImageTest, TheOtherAnglesOfTheSurfaceStay) {
    surface.SetRotation(engine::Quaternion::Euler({10, 20, 30}));
    ImageLayout::StretchImageFullScreen(surface, parent, 45);
    EXPECT_NEAR(surface.EulerAngles().x, 10, kTolerance);
    EXPECT_NEAR(surface.EulerAngles().y, 20, kTolerance);
    EXPECT_NEAR(surface.EulerAngles().z, 45, kTolerance);
}

}  // namespace
