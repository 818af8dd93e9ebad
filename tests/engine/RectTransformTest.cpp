#include "support/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, kTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, kTolerance) << what;
}

class RectLayout : public EngineTest {
protected:
    // An 800 x 1280 root rectangle centred on its origin: (-400, -640) to (400, 640).
    void SetUp() override {
        root = &GameObject::Create("Canvas", TransformKind::Rect);
        root->GetRectTransform()->SetSizeDelta({800, 1280});
    }
    RectTransform& Child(const char* name) {
        return *root->CreateChild(name, TransformKind::Rect).GetRectTransform();
    }
    GameObject* root = nullptr;
};

TEST_F(RectLayout, RectanglesFollowAnchorsOffsetsAndPivot) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect inParent;
        Vector2 localPosition;
    };
    // The size is the parent's size times the anchor span plus sizeDelta: 800 * 1 - 200 = 600. The
    // pivot lies at anchoredPosition from the anchor point. For the top-left case that point is
    // (-400, 640), so the pivot is at (-380, 610) and the lower edge at 610 - 50 = 560. For 13.5%
    // the left edge is -400 + 108 = -292, the width 692 and the centre 54.
    const Case cases[] = {
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-400, -640, 800, 1280}, {0, 0}},
        {"stretched, 100 in on both sides", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, 0}, {-300, -640, 600, 1280},
         {0, 0}},
        {"point anchor in the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100},
         {-90, -30, 200, 100}, {10, 20}},
        {"top-left corner with top-left pivot", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {-380, 560, 100, 50},
         {-380, 610}},
        {"left edge 13.5% in", {0.135f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-292, -640, 692, 1280}, {54, 0}},
        {"stretched with the pivot at bottom-right", {0, 0}, {1, 1}, {1, 0}, {5, 0}, {0, 0}, {-395, -640, 800, 1280},
         {405, -640}},
    };
    for (const Case& c : cases) {
        // A new child per case, so no value is carried over from the case before.
        RectTransform& rect = Child(c.what);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectNear(rect.RectInParent(), c.inParent, c.what);
        EXPECT_NEAR(rect.LocalPosition().x, c.localPosition.x, kTolerance) << c.what;
        EXPECT_NEAR(rect.LocalPosition().y, c.localPosition.y, kTolerance) << c.what;
        Rect own = rect.GetRect();
        // In its own space the rectangle has its pivot at the origin: pivot (1, 0) with a width of
        // 800 starts at x = -800.
        ExpectNear(own, {-c.pivot.x * own.width, -c.pivot.y * own.height, c.inParent.width, c.inParent.height},
                   std::string(c.what) + " (own space)");
    }
}

TEST_F(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform& panel = Child("Sizing Panel");
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    panel.SetSizeDelta({0, 0});
    // Each setter changes both size and position to hold the opposite corner. After this one the
    // size delta is -100 and the anchored position 50; the next makes them -200 and 100 - 200 *
    // 0.5 = 0.
    panel.SetOffsetMin({100, 0});
    panel.SetOffsetMax({-100, 0});

    EXPECT_EQ(panel.OffsetMin(), (Vector2{100, 0}));
    EXPECT_EQ(panel.OffsetMax(), (Vector2{-100, 0}));
    EXPECT_EQ(panel.SizeDelta(), (Vector2{-200, 0}));
    EXPECT_EQ(panel.AnchoredPosition(), (Vector2{0, 0}));
    ExpectNear(panel.RectInParent(), {-300, -640, 600, 1280}, "sizing panel");

    // A stretched grandchild fills the panel.
    RectTransform& content = *panel.GetGameObject().CreateChild("Content", TransformKind::Rect).GetRectTransform();
    content.SetAnchorMin({0, 0});
    content.SetAnchorMax({1, 1});
    content.SetSizeDelta({0, 0});
    ExpectNear(content.GetRect(), {-300, -640, 600, 1280}, "content");
}

TEST_F(RectLayout, LocalAndWorldPositionFollowTheAnchoredPosition) {
    RectTransform& item = Child("Item");
    // The anchors are left at their defaults, which put the anchor point on the parent's origin,
    // so x and y equal the anchored position. The depth has no counterpart there and is kept
    // separately.
    item.SetLocalPosition({30, 40, 5});
    EXPECT_EQ(item.AnchoredPosition(), (Vector2{30, 40}));
    EXPECT_EQ(item.LocalPosition().z, 5);

    // Moving the root leaves the child's local values alone but shifts its world x to 30 + 100 =
    // 130.
    root->GetRectTransform()->SetAnchoredPosition({100, 0});
    EXPECT_NEAR(item.Position().x, 130, kTolerance);
    EXPECT_NEAR(item.Position().y, 40, kTolerance);
}

}  // namespace
}  // namespace engine::test
