/*
 * Drives the gate that asks for one named colour button to be held for three seconds, with real
 * finger presses on its three buttons. The colour is fixed through a static hook before a gate
 * opens and cleared again after each test. Each gate reports its unlocking to a counter, and the
 * tests step time to just short of or just past the full hold. A handle to the gate's root tells
 * whether it has closed.
 */
#include "support/UiTestEnvironment.h"
#include "ui/BaseUI.h"
#include "ui/PopupKidsLock.h"
#include "ui/UiTemplates.h"

#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Indexed by colour number, so the order has to match kRed, kYellow and kBlue.
constexpr const char* kButtons[] = {"Panel/Buttons/RedBtn", "Panel/Buttons/YellowBtn", "Panel/Buttons/BlueBtn"};

class PopupKidsLockTest : public UiTestEnvironment {
protected:
    // The colour choice is static and outlives the fixture. Left set, it would fix the colour in
    // later tests as well, including the one that expects a random choice.
    ~PopupKidsLockTest() override { PopupKidsLock::SetColourChoiceForTesting({}); }

    // The choice has to be in place before the gate is created, because the gate picks its colour
    // as it starts. The half second lets the opening run end, so holds are timed from a gate at
    // rest.
    PopupKidsLock& Open(int namedColour) {
        PopupKidsLock::SetColourChoiceForTesting([namedColour] { return namedColour; });
        PopupKidsLock* gate = UiTemplates::InstantiateWith<PopupKidsLock>("UI/Popup/PopupKidsLock", mainCanvas);
        if (!gate) throw std::runtime_error("the gate did not open");
        gate->UnlockComplete.AddListener([this] { ++unlocks; });
        root = gate->GetGameObject();
        RunFor(0.5);  // first active, opening run done
        return *gate;
    }
    engine::GameObject& Button(int colour) { return Child(*root, kButtons[colour]); }
    // Finger `finger` goes down on / comes up from the colour button.
    void Down(int colour, int finger = 0) {
        // The press goes to the middle of the button's current screen area, so the gate must still
        // exist; after it has closed, `root` no longer leads to a button.
        engine_->GetInputFeed().PointerDown(finger, engine::ScreenRect(Button(colour)).Center());
        Frame();
    }
    void Up(int colour, int finger = 0) {
        engine_->GetInputFeed().PointerUp(finger, engine::ScreenRect(Button(colour)).Center());
        Frame();
    }
    // The count shown: "Count1" .. "Count3", "" when none is, "hidden" when the countdown is.
    std::string CountShown() {
        engine::GameObject& count = Child(*root, "Panel/Count");
        if (!count.ActiveSelf()) return "hidden";
        std::string shown;
        // Names are joined, so two numbers shown at once give "Count1Count2" and fail the
        // comparison.
        for (const char* name : {"Count1", "Count2", "Count3"})
            if (Child(count, name).ActiveSelf()) shown += name;
        return shown;
    }

    int unlocks = 0;
    engine::Handle<engine::GameObject> root;
};

TEST_F(PopupKidsLockTest, OnlyAFullHoldOfTheNamedColourUnlocks) {
    constexpr int kRed = PopupKidsLock::kRed, kYellow = PopupKidsLock::kYellow, kBlue = PopupKidsLock::kBlue;
    enum class Act { Down, Up, Wait, OtherFingerTap, CloseWithOtherFinger, Back };
    // Steps that need no colour or no duration leave the zeros, which are then not read.
    struct Step {
        Act act;
        int colour = 0;
        double seconds = 0;
    };
    struct Case {
        const char* name;
        int named;
        std::vector<Step> steps;
        int unlocks;
        bool closed;
    };
    // The waits lie close to the three-second limit. A hold of 2.85 s, released and followed by
    // 2.0 s more, adds up to 4.85 s, so it would unlock if a release did not start the count
    // again. In the case with a second finger, 1 s and 2.2 s make 3.2 s and unlock, since the
    // first finger never came up.
    const std::vector<Case> cases = {
        {"the named colour held 3 s", kBlue, {{Act::Down, kBlue}, {Act::Wait, 0, 3.1}}, 1, true},
        {"released at 2.9 s, then 2 s more", kRed,
         {{Act::Down, kRed}, {Act::Wait, 0, 2.85}, {Act::Up, kRed}, {Act::Down, kRed}, {Act::Wait, 0, 2.0}, {Act::Up, kRed},
          {Act::Wait, 0, 2.0}}, 0, false},
        {"another colour held long", kRed, {{Act::Down, kBlue}, {Act::Wait, 0, 4}, {Act::Up, kBlue}}, 0, false},
        // Closing takes longer than the hold has left, so only a cleared hold keeps it locked.
        {"close mid-hold, the finger stays down", kYellow,
         {{Act::Down, kYellow}, {Act::Wait, 0, 2.85}, {Act::CloseWithOtherFinger}, {Act::Wait, 0, 3}}, 0, true},
        {"back mid-hold, the finger stays down", kYellow,
         {{Act::Down, kYellow}, {Act::Wait, 0, 2.85}, {Act::Back}, {Act::Wait, 0, 3}}, 0, true},
        {"another colour tapped meanwhile keeps the hold", kRed,
         {{Act::Down, kRed}, {Act::Wait, 0, 1}, {Act::OtherFingerTap, kYellow}, {Act::Wait, 0, 2.2}}, 1, true},
        {"a press of the named colour after closing", kBlue,
         {{Act::Back}, {Act::Down, kBlue}, {Act::Wait, 0, 4}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unlocks = 0;
        PopupKidsLock& gate = Open(c.named);
        for (const Step& step : c.steps) {
            // Further steps would look for buttons under a root that has been destroyed.
            if (!root) break;  // closed already
            switch (step.act) {
                case Act::Down: Down(step.colour); break;
                case Act::Up: Up(step.colour); break;
                case Act::Wait: RunFor(step.seconds); break;
                // Uses finger 1, so finger 0 stays down on the named colour throughout.
                case Act::OtherFingerTap: Down(step.colour, 1); Up(step.colour, 1); break;
                case Act::CloseWithOtherFinger:
                    engine::Tap(engine_->GetInputFeed(), Child(*root, "Panel/CloseBtn"), 1);
                    Frame();
                    break;
                case Act::Back: BaseUI::ReleaseTopView(); Frame(); break;
            }
        }
        RunFor(0.5);  // any closing run ends
        EXPECT_EQ(unlocks, c.unlocks);
        EXPECT_EQ(!root, c.closed);
        // The gate reference is valid only while the root exists, so its state is read here alone.
        // A gate that is still open must not think a button is held, as these cases end with the
        // finger up.
        if (root) {
            EXPECT_FALSE(gate.isPress);
            EXPECT_EQ(OpenViews(), 1u);
            BaseUI::ReleaseTopView();
            RunFor(0.5);
        }
        EXPECT_EQ(OpenViews(), 0u);
        // Several cases end with finger 0 still down. Cancelling both fingers keeps a press from
        // reaching into the next case.
        engine_->GetInputFeed().PointerCancel(0);
        engine_->GetInputFeed().PointerCancel(1);
        Frame();
    }
}

TEST_F(PopupKidsLockTest, TheCountdownShowsTheSecondsLeft) {
    Open(PopupKidsLock::kYellow);
    EXPECT_EQ(CountShown(), "hidden");
    Down(PopupKidsLock::kYellow);
    // The number is the time left, rounded up: after 0.5 s, 2.5 s remain and 3 is shown; after 1.5
    // s it is 2, and after 2.5 s it is 1.
    RunFor(0.5);
    EXPECT_EQ(CountShown(), "Count3");
    RunFor(1.0);
    EXPECT_EQ(CountShown(), "Count2");
    RunFor(1.0);
    EXPECT_EQ(CountShown(), "Count1");
    Up(PopupKidsLock::kYellow);
    EXPECT_EQ(CountShown(), "hidden");
    EXPECT_EQ(unlocks, 0);
}

TEST_F(PopupKidsLockTest, TheColourWordAndTheAcceptedButtonAgree) {
    const std::vector<std::string> words = {"빨간", "노란", "파란"};
    for (int named = 0; named < 3; ++named) {
        PopupKidsLock& gate = Open(named);
        EXPECT_EQ(gate.btnType, named);
        EXPECT_EQ(gate.colorText->text, words[named]);
        // Tries each button against each named colour, nine pairs in all. The presses last about a
        // frame, far short of a full hold, so not even the right colour unlocks.
        for (int pressed = 0; pressed < 3; ++pressed) {
            Down(pressed);
            EXPECT_EQ(gate.isPress, pressed == named) << named << " " << pressed;
            Up(pressed);
        }
        BaseUI::ReleaseTopView();
        RunFor(0.5);
    }
    EXPECT_EQ(unlocks, 0);
}

TEST_F(PopupKidsLockTest, TheColourIsChosenAtRandom) {
    std::vector<int> seen(3, 0);
    // With three equally likely colours, the chance that 60 gates miss one of them is about 3 x
    // (2/3)^60, below one in a billion, so a failure here points to the choice and not to bad
    // luck.
    for (int i = 0; i < 60; ++i) {
        // Created directly, because Open would fix the colour.
        PopupKidsLock* gate = UiTemplates::InstantiateWith<PopupKidsLock>("UI/Popup/PopupKidsLock", mainCanvas);
        Frame();
        ASSERT_GE(gate->btnType, 0);
        ASSERT_LE(gate->btnType, 2);
        ++seen[static_cast<std::size_t>(gate->btnType)];
        // Closes each gate before the next one is made, so that sixty of them do not pile up on
        // the canvas.
        gate->Release();
        RunFor(0.4);
    }
    EXPECT_THAT(seen, ::testing::Each(::testing::Gt(0)));
}

}  // namespace
