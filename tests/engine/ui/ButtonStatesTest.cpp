/*
 * Checks that a button's state tints the graphic it is drawn with and decides whether a tap counts
 * as a click. A fixture builds one painted button, and a single test leads it through a fixed
 * series of presses and changes, comparing the drawn colour and the click log after each.
 */
#include "UiTest.h"
#include "engine/ui/Button.h"

#include <functional>

namespace engine::test {
namespace {

class ButtonStatesTest : public UiTest {
protected:
    ButtonStatesTest() {
        GameObject& object = Add(canvas, "Button", AtTopLeft(100, 100, 300, 120));
        Paint(object, {1, 0.5f, 0.25f, 1});
        button = &object.AddComponent<Button>();
        button->onClick.AddListener([this] { log.push_back("click"); });
        // One frame is stepped so that the button has been through an update before the first
        // input or draw.
        Step(kFrame);
    }

    // The colour the button's quad is drawn in.
    static Color Drawn() {
        const auto quads = CommandsOf<DrawTriangles>(Draw());
        // Reads the first vertex of the first triangles command, which is the button's because
        // nothing else is added to the canvas; at() throws if nothing was drawn.
        return quads.at(0).vertices.at(0).color;
    }

    Button* button = nullptr;
};

TEST_F(ButtonStatesTest, PressedAndDisabledTintsShowOnTheGraphic) {
    struct Stage {
        const char* what;
        std::function<void()> act;
        Color drawn;
        bool clicked;
    };
    // The expected colours are this one times a tint: pressed is 0.78 of each channel (0.5 gives
    // 0.39), disabled is 0.85 (0.5 gives 0.425) with the alpha halved.
    const Color orange{1, 0.5f, 0.25f, 1};
    const Color pressed{0.78f, 0.39f, 0.195f, 1};
    const Color disabled{0.85f, 0.425f, 0.2125f, 0.5f};
    // The stages share one button and build on each other, so their order matters. The pointer at
    // (250, 160) is the middle of the button's rectangle, which spans 100 to 400 across and 100 to
    // 220 down.
    const Stage steps[] = {
        {"at rest", [] {}, orange, false},
        {"held", [this] { Down({250, 160}); }, pressed, false},
        {"released on it", [this] { Up({250, 160}); }, orange, true},
        {"not interactable", [this] { button->interactable = false; Step(kFrame); }, disabled, false},
        {"held while disabled", [this] { Down({250, 160}); }, disabled, false},
        {"released while disabled", [this] { Up({250, 160}); }, disabled, false},
        {"interactable again", [this] { button->interactable = true; Step(kFrame); }, orange, false},
    };
    for (const Stage& step : steps) {
        // Emptied for each stage, so that a click is credited to the stage that caused it.
        log.clear();
        step.act();
        const Color drawn = Drawn();
        EXPECT_NEAR(drawn.r, step.drawn.r, 1e-3f) << step.what;
        EXPECT_NEAR(drawn.g, step.drawn.g, 1e-3f) << step.what;
        EXPECT_NEAR(drawn.b, step.drawn.b, 1e-3f) << step.what;
        EXPECT_NEAR(drawn.a, step.drawn.a, 1e-3f) << step.what;
        EXPECT_EQ(!log.empty(), step.clicked) << step.what;
    }
    EXPECT_EQ(button->GetGameObject().GetComponent<Image>()->color.g, 0.5f) << "the graphic's own colour stays";
}

}  // namespace
}  // namespace engine::test
