/*
 * Checks how scene objects turn into screen positions for scripts, and how EngineScriptTarget
 * passes pointer, back and quit commands to the engine. A canvas of 800x1280 holds a panel, which
 * holds a button. Layout is measured with y up while the expected screen rectangles have y down,
 * so a top edge at height h appears at 1280 - h.
 */
#include "EngineScriptTarget.h"

#include "support/EngineFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr float kTolerance = 1e-3f;

void ExpectRect(std::optional<Rect> actual, Rect expected) {
    // Returns from this helper before the empty optional would be dereferenced.
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->x, expected.x, kTolerance);
    EXPECT_NEAR(actual->y, expected.y, kTolerance);
    EXPECT_NEAR(actual->width, expected.width, kTolerance);
    EXPECT_NEAR(actual->height, expected.height, kTolerance);
}

class ScriptTargetTest : public EngineTest {
protected:
    ScriptTargetTest() {
        GameObject& canvas = GameObject::Create("Canvas", TransformKind::Rect);
        RectTransform& rect = *canvas.GetRectTransform();
        // With the pivot at its lower-left corner, the canvas spans 0 to 800 and 0 to 1280, which
        // keeps the expected numbers simple.
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({800, 1280});
        panel = &canvas.CreateChild("Panel", TransformKind::Rect);
        panel->GetRectTransform()->SetAnchorMin({0, 0});
        panel->GetRectTransform()->SetAnchorMax({1, 0.5f});  // the lower half
        // A zero size delta makes the panel exactly fill its anchors: 800 wide and 640 high.
        panel->GetRectTransform()->SetSizeDelta({0, 0});
        button = &panel->CreateChild("Button", TransformKind::Rect);
        button->GetRectTransform()->SetAnchorMin({0, 1});
        button->GetRectTransform()->SetAnchorMax({0, 1});
        button->GetRectTransform()->SetPivot({0, 1});
        button->GetRectTransform()->SetSizeDelta({200, 100});  // the panel's top-left corner
    }

    GameObject* panel = nullptr;
    GameObject* button = nullptr;
};

TEST_F(ScriptTargetTest, TheScreenRectangleFollowsNestedTransformsWithYDown) {
    // The button's top edge is the panel's, at height 640, so its screen y is 1280 - 640 = 640.
    ExpectRect(ScreenRectOf(*button), {0, 640, 200, 100});
    panel->GetRectTransform()->SetLocalScale({0.5f, 0.5f, 1});  // around the panel's centre (400, 320)
    // Halved about the centre, the panel spans x 200 to 600 and heights 160 to 480. The button's
    // corner moves to (200, 480), which is y 800 on screen, and its size halves to 100x50.
    ExpectRect(ScreenRectOf(*button), {200, 800, 100, 50});
    // A quarter turn anticlockwise about its top-left corner: it now reaches up and to the right.
    button->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The old width of 100 now points up from height 480 to 580, giving y 1280 - 580 = 700, and
    // the old height of 50 points right.
    ExpectRect(ScreenRectOf(*button), {200, 700, 50, 100});
    GameObject& plain = GameObject::Create("Plain");
    EXPECT_FALSE(ScreenRectOf(plain));
}

TEST_F(ScriptTargetTest, ATapPressesAtTheCentreAndMissingObjectsAreNamed) {
    ScriptLog scriptLog;
    EngineScriptTarget target(engine, scriptLog, [](const std::string&) {});
    std::string error;
    const std::optional<Vector2> centre = target.Locate("Canvas/Panel/Button", error);
    ASSERT_TRUE(centre) << error;
    // The middle of the button's rectangle: 0 + 200 / 2 and 640 + 100 / 2.
    EXPECT_NEAR(centre->x, 100, kTolerance);
    EXPECT_NEAR(centre->y, 690, kTolerance);
    EXPECT_FALSE(target.Locate("Canvas/Missing", error));
    EXPECT_EQ(error, "no active object has that path");
    // An inactive object must be as impossible to locate as a missing one.
    button->SetActive(false);
    EXPECT_FALSE(target.Locate("Button", error));
    GameObject::Create("Plain");
    EXPECT_FALSE(target.Locate("Plain", error));
    EXPECT_EQ(error, "it is not a UI object (it has no RectTransform)");

    target.PointerDown(*centre);
    target.Back();
    // One step makes both the press and the key visible in Input.
    Step();
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].kind, PointerEvent::Kind::Down);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    target.Quit();
    // The request is visible at once, without another step.
    EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace engine::test
