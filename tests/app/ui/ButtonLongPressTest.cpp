/*
 * Feeds pointer events to a button and checks which of its own events follow, and in what order.
 * The listeners append a word to one shared list, so that list is the record of a whole gesture.
 * Each fed event is followed by one frame, after which the list can be read.
 */
#include "support/UiTestEnvironment.h"
#include "ui/ButtonLongPress.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// A button on the main canvas whose events write what they saw.
class ButtonLongPressTest : public UiTestEnvironment {
protected:
    ButtonLongPressTest() {
        engine::GameObject& object = mainCanvas->CreateChild("HoldBtn", engine::TransformKind::Rect);
        object.GetRectTransform()->SetSizeDelta({200, 200});
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<ButtonLongPress>();
        button->onPress.AddListener([this] { seen.push_back("press"); });
        button->onPointerExit.AddListener([this] { seen.push_back("exit"); });
        button->onPointerClick.AddListener([this] { seen.push_back("click"); });
        Frame();
    }
    // Pointer 0 is used throughout, so a down, move and up form one gesture. A cancel ignores the
    // position.
    void Feed(engine::PointerEvent::Kind kind, engine::Vector2 at) {
        switch (kind) {
            case engine::PointerEvent::Kind::Down: engine_->GetInputFeed().PointerDown(0, at); break;
            case engine::PointerEvent::Kind::Move: engine_->GetInputFeed().PointerMove(0, at); break;
            case engine::PointerEvent::Kind::Up: engine_->GetInputFeed().PointerUp(0, at); break;
            case engine::PointerEvent::Kind::Cancel: engine_->GetInputFeed().PointerCancel(0); break;
        }
        Frame();
    }
    engine::Vector2 Centre() const { return engine::ScreenRect(button->GetGameObject()).Center(); }

    ButtonLongPress* button = nullptr;
    std::vector<std::string> seen;
};

TEST_F(ButtonLongPressTest, PressReleaseAndClickBecomeItsEventsInTheSameFrame) {
    Feed(engine::PointerEvent::Kind::Down, Centre());
    EXPECT_THAT(seen, ::testing::ElementsAre("press"));
    // A second passes with the pointer down and adds no event.
    RunFor(1);
    EXPECT_THAT(seen, ::testing::ElementsAre("press"));  // it measures no time itself
    Feed(engine::PointerEvent::Kind::Up, Centre());
    // Up and exit each end the hold; the click follows.
    EXPECT_THAT(seen, ::testing::ElementsAre("press", "exit", "click", "exit"));
    // Nothing here sets the hold time, so this is its default.
    EXPECT_EQ(button->holdTime, 3);
}

TEST_F(ButtonLongPressTest, LeavingTheButtonEndsTheHoldWithoutAClick) {
    Feed(engine::PointerEvent::Kind::Down, Centre());
    // The move has to end outside the button; a larger button in the fixture needs a longer move.
    Feed(engine::PointerEvent::Kind::Move, Centre() + engine::Vector2{0, 300});
    Feed(engine::PointerEvent::Kind::Up, Centre() + engine::Vector2{0, 300});
    // Leaving and letting go may both report an exit, so the test asks for at least one and leaves
    // the number open.
    EXPECT_THAT(seen, ::testing::Contains("exit"));
    EXPECT_THAT(seen, ::testing::Not(::testing::Contains("click")));
    EXPECT_EQ(seen.front(), "press");
}

}  // namespace
