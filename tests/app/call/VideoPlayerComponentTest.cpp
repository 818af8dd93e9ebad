/*
 * Drives the video controls without a video: the tests make the observer calls and button calls
 * directly, step a fake clock and look at which panels and icons are active. Calls such as play
 * and lock change the panels at once, while a background touch is only noted in static state and
 * applied by the next frame. That static state also holds the display time, which hides the panels
 * again after 3 seconds. Because it is shared by the whole process, the fixture resets it before
 * each test.
 */
#include "call/VideoPlayerBackground.h"
#include "call/VideoPlayerComponent.h"
#include "call/VideoPlayerManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <gtest/gtest.h>

namespace {

// The controls on a stepped clock (frames of 1/8 s, so that 24 of them make exactly 3 s). They are driven through the observer
// calls the manager makes; no video is needed.
class VideoPlayerComponentTest : public ::testing::Test {
protected:
    // These three fields are static, so without the reset a test would start with whatever the
    // previous one left behind.
    VideoPlayerComponentTest() {
        // The shared state as at start-up.
        VideoPlayerComponent::_displayedTime = VideoPlayerComponent::_maxDisplayTime;
        VideoPlayerComponent::_openUIComponents = true;
        VideoPlayerComponent::_pressedBackground = false;

        engine::GameObject& root = engine::GameObject::Create("Controls");
        const auto child = [&](const char* name, bool active = true) {
            engine::GameObject& object = root.CreateChild(name);
            object.SetActive(active);
            return engine::Handle<engine::GameObject>(object);
        };
        // The component's fields are filled in while this scope is open. The first test relies on
        // the times being set by the end of the fixture's constructor, before any frame has run.
        engine::ConstructionScope scope;
        controls = &root.AddComponent<VideoPlayerComponent>();
        controls->_componentPanel = child("ComponentPanel", false);
        controls->_lockPanel = child("LockPanel", false);
        controls->_loadingObject = child("Loading");
        controls->_blueLightPanel = child("BlueLight", false);
        // In each icon pair, element 0 is shown at the start and element 1 is its hidden
        // counterpart. The tests check both, so that the two are never shown together.
        controls->_playObject = {child("PlayIcon"), child("PauseIcon", false)};
        controls->_lockObject = {child("Unlocked"), child("Locked", false)};
        controls->_screenObject = {child("ScreenOff"), child("ScreenOn", false)};
        controls->_spendTimeText = &root.CreateChild("Spent").AddComponent<engine::Text>();
        controls->_totalTimeText = &root.CreateChild("Total").AddComponent<engine::Text>();
        background = &root.CreateChild("Background").AddComponent<VideoPlayerBackground>();
    }
    // Runs before the members are destroyed, so the manager goes while the engine still exists,
    // and the next test starts with a new manager that has no observers.
    ~VideoPlayerComponentTest() override { VideoPlayerManager::DestroyInstance(); }

    // The clock moves first, so the frame already sees the time that has passed.
    void Step(double seconds = 0.125) {
        clock.Advance(seconds);
        engine.Frame();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    static bool Shown(const engine::Handle<engine::GameObject>& object) { return object->ActiveSelf(); }
    bool PanelShown() const { return Shown(controls->_componentPanel); }
    bool LockPanelShown() const { return Shown(controls->_lockPanel); }
    void TouchBackground() { background->OnPointerDown({}); }

    // Declared before the engine, which is built with it; members are destroyed in reverse order,
    // so the clock also outlives the engine.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    VideoPlayerComponent* controls = nullptr;
    VideoPlayerBackground* background = nullptr;
};

TEST_F(VideoPlayerComponentTest, StartsWithEmptyTimesAndRegistersWithTheManager) {
    EXPECT_EQ(controls->_spendTimeText->text, "00:00");
    EXPECT_EQ(controls->_totalTimeText->text, "00:00");
    // Registering returns false for an observer that is already known, so the refusal shows that
    // the component registered itself.
    EXPECT_FALSE(VideoPlayerManager::Instance().RegisterObserver(controls)) << "registered already";
}

TEST_F(VideoPlayerComponentTest, PlayingShowsTheControlsForThreeSeconds) {
    controls->VideoPlayerPlay();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(LockPanelShown());
    EXPECT_TRUE(Shown(controls->_playObject[1])) << "the pause icon";
    EXPECT_FALSE(Shown(controls->_playObject[0]));
    EXPECT_FALSE(Shown(controls->_loadingObject));

    Steps(23);
    EXPECT_TRUE(PanelShown()) << "2.875 s";
    Step();
    EXPECT_FALSE(PanelShown()) << "3 s";
    EXPECT_FALSE(LockPanelShown());
    // A further 6.25 s, to show that the countdown does not start again by itself.
    Steps(50);
    EXPECT_FALSE(PanelShown()) << "they stay hidden";

    // A button press brings them back for another 3 seconds.
    controls->OnClickScreen(true);
    Step();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(LockPanelShown());
    EXPECT_TRUE(Shown(controls->_blueLightPanel));
    EXPECT_TRUE(Shown(controls->_screenObject[1]));
    EXPECT_FALSE(Shown(controls->_screenObject[0]));
    // One frame has passed since the press, so this makes 25 frames or 3.125 s, just over the
    // display time.
    Steps(24);
    EXPECT_FALSE(PanelShown());
}

TEST_F(VideoPlayerComponentTest, ABackgroundTouchHidesShownControlsAtOnceAndOpensHiddenOnes) {
    controls->VideoPlayerPlay();
    // Only 0.625 s of the 3 s are used up, so what hides the panels below is the touch and not the
    // countdown.
    Steps(5);
    TouchBackground();
    EXPECT_TRUE(PanelShown()) << "applied in the next frame";
    Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(LockPanelShown());
    Steps(10);
    EXPECT_FALSE(PanelShown());

    TouchBackground();
    Step();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(LockPanelShown());
    // The frame that opens the panels does not use up display time: after it come 23 frames, 2.875
    // s, with the panels still up, and the 24th hides them.
    Steps(23);
    EXPECT_TRUE(PanelShown());
    Step();
    EXPECT_FALSE(PanelShown()) << "and they hide again after 3 seconds";

    TouchBackground();  // after hiding by themselves, a touch opens them
    Step();
    EXPECT_TRUE(PanelShown());
}

TEST_F(VideoPlayerComponentTest, TheBackgroundTakesTapsOnTheScreen) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas", engine::TransformKind::Rect);
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& area = canvas.CreateChild("TouchArea", engine::TransformKind::Rect);
    area.AddComponent<engine::Image>();
    area.AddComponent<VideoPlayerBackground>();
    controls->VideoPlayerPlay();
    Step();
    // The tap goes through the pointer input instead of a direct call. This background is given no
    // reference to the controls, yet its touch must reach them.
    engine::Tap(engine.GetInputFeed(), area);
    Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(VideoPlayerComponent::_openUIComponents);
}

TEST_F(VideoPlayerComponentTest, LockedControlsShowOnlyTheLockPanel) {
    controls->VideoPlayerPlay();
    controls->OnClickLock(true);
    // Locking hides the component panel at once, without a frame, and leaves the lock panel up so
    // that the user can unlock again.
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(LockPanelShown());
    EXPECT_TRUE(Shown(controls->_lockObject[1]));
    EXPECT_FALSE(Shown(controls->_lockObject[0]));

    // 31 frames are 3.875 s, so the lock panel has timed out as well and the touch that follows
    // has to open it.
    Steps(31);
    EXPECT_FALSE(LockPanelShown());
    TouchBackground();
    Step();
    EXPECT_TRUE(LockPanelShown());
    EXPECT_FALSE(PanelShown()) << "a touch does not get round the lock";
    controls->OnScreenTouch();
    EXPECT_FALSE(PanelShown());

    controls->OnClickLock(false);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Shown(controls->_lockObject[0]));
    EXPECT_FALSE(Shown(controls->_lockObject[1]));
}

TEST_F(VideoPlayerComponentTest, TheIconsFollowThePlayer) {
    controls->VideoPlayerPlay();
    controls->VideoPlayerPause(true);
    EXPECT_TRUE(Shown(controls->_playObject[0]));
    EXPECT_FALSE(Shown(controls->_playObject[1]));
    controls->VideoPlayerPause(false);
    EXPECT_FALSE(Shown(controls->_playObject[0]));
    EXPECT_TRUE(Shown(controls->_playObject[1]));

    // The video was resumed just before, so the pause icon is showing and the error must leave it
    // so.
    controls->VideoPlayerError("loading failed");
    EXPECT_TRUE(Shown(controls->_playObject[1]));
    EXPECT_FALSE(Shown(controls->_loadingObject));

    controls->VideoPlayerPlay();
    controls->VideoPlayerDone();
    EXPECT_TRUE(Shown(controls->_loadingObject));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(LockPanelShown());
    // 40 frames are 5 s, well past the 3 s after which the panel would hide during play.
    Steps(40);
    EXPECT_TRUE(LockPanelShown()) << "nothing counts down once the video is over";

    controls->VideoPlayerPlay();
    controls->VideoPlayerStop();
    EXPECT_TRUE(Shown(controls->_loadingObject));
    EXPECT_FALSE(PanelShown());
}

TEST_F(VideoPlayerComponentTest, TheLabelsShowTheManagersTimes) {
    controls->VideoPlayerPlay();
    // Emptied so that the text checked below must have been written by the next frame and cannot
    // be left over from the start.
    controls->_spendTimeText->text = "";
    Step();
    EXPECT_EQ(controls->_spendTimeText->text, "00:00");
    EXPECT_EQ(controls->_totalTimeText->text, "00:00");
}

}  // namespace
