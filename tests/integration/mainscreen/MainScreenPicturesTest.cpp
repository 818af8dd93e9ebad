// Pictures of the main screen at 1080 x 2400 with a top cut-out of 120 pixels: the three tabs,
// the ringing screen, a call in progress and a song. They are written to the folder named by
// DALBO_MAINSCREEN_PICTURES (else the test's temporary folder) to be looked at; the test checks
// what must hold in them.
#include "MainScreenFixture.h"

#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiPass.h"

#include <iostream>

namespace {

// Draws whatever the running engine currently shows, scene and UI together, into an image that is
// saved as a PNG and also returned, so a step can check single pixels. One test walks through all
// the screens in a single session. Its steps depend on their order: the downloads come first, and
// the call has to end before the song is tapped.
class MainScreenPicturesTest : public MainScreenTest {
protected:
    MainScreenPicturesTest() {
        // Set before OpenMainScreen loads the scene, so the screen is created at this size and
        // cut-out.
        screen.SetSize(kWidth, kHeight);
        screen.SetSafeAreaInsets({0, kNotch, 0, 0});
    }
    engine::Screenshot Picture(const std::string& name) {
        engine::DrawList list;
        engine::DrawScene(list);
        engine::DrawUi(list);
        engine::PixelCanvas canvas(kWidth, kHeight);
        engine::Renderer renderer;
        renderer.Draw(list, canvas);
        engine::Screenshot shot = canvas.ToScreenshot();
        const char* folder = std::getenv("DALBO_MAINSCREEN_PICTURES");
        const std::filesystem::path file =
            std::filesystem::path(folder ? folder : ::testing::TempDir()) / ("main-" + name + ".png");
        std::string error;
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a failed save
        // still returns the shot.
        EXPECT_TRUE(shot.SavePng(file, error)) << error;
        std::cout << name << ": " << file.string() << "\n";
        return shot;
    }
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 2400;
    static constexpr float kNotch = 120;
};

constexpr std::uint32_t kCream = 0xFFF6E5;

TEST_F(MainScreenPicturesTest, TheTabsTheRingingScreenACallAndASong) {
    // An ASSERT inside the helper only leaves the helper; without this wrapper the test would go
    // on with main null.
    ASSERT_NO_FATAL_FAILURE(OpenMainScreen());
    Character& call = DownloadTwoCallsOfOneCategory();
    Tap("RightBtn");
    Character& song = FirstItem(VxNetwork::CategoryType::SONG);
    DownloadByTap(song);
    Tap("MiddleBtn");

    const engine::Screenshot calls = Picture("calls");
    EXPECT_EQ(calls.PixelAt(4, kHeight / 2), kCream) << "the cream background at the side";
    Tap("RightBtn");
    Picture("songs");
    Tap("LeftBtn");
    Picture("keypad");
    Tap("MiddleBtn");

    Tap(ItemOf(call));
    // 60 frames, about half of the 2 s ring, so the call has not connected yet.
    StepSeconds(1);
    Picture("ringing");
    ASSERT_NO_FATAL_FAILURE(Connect());
    StepSeconds(3);
    const engine::Screenshot inCall = Picture("call");
    // Row 20 lies within the 120 pixels of the cut-out.
    EXPECT_EQ(inCall.PixelAt(kWidth / 2, 20), 0x3A3A4Au) << "the cut-out is covered during the call";
    ASSERT_TRUE(StepUntil([&] { return !main->IsPlaying(); }, kWholeCall));
    Steps(40);
    Picture("another-story");
    // Looked up first because the fixture's Tap throws when the object is not there.
    if (engine::GameObject* close = engine::GameObject::Find("CloseBtn")) engine::Tap(engine.GetInputFeed(), *close);
    Steps(60);

    Tap("RightBtn");
    Tap(ItemOf(song));
    ASSERT_TRUE(StepUntil([&] { return Shown("ControlPanel"); }));
    StepSeconds(1);
    const engine::Screenshot songShot = Picture("song");
    EXPECT_NE(songShot.PixelAt(kWidth / 2, kHeight / 2), kCream) << "the song covers the list";
}

}  // namespace
