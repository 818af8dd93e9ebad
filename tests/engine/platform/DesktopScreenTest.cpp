#include "engine/platform/DesktopScreen.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using engine::DesktopScreen;
using engine::FullScreenMode;
using engine::LoadingPriority;
using engine::ScreenRect;

namespace {

TEST(DesktopScreen, StartsAsThePortraitReferenceScreen) {
    const DesktopScreen screen;
    EXPECT_EQ(screen.Width(), 800);
    EXPECT_EQ(screen.Height(), 1280);
    EXPECT_EQ(screen.TargetFrameRate(), 60);
    EXPECT_EQ(screen.SleepTimeout(), engine::kSleepTimeoutSystemSetting);
    EXPECT_EQ(screen.QualityLevelNames()[static_cast<std::size_t>(screen.QualityLevel())], "Medium");
    EXPECT_EQ(screen.BackgroundLoadingPriority(), LoadingPriority::Normal);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 800, 1280}));
}

TEST(DesktopScreen, RecordsWhatStartUpSets) {
    // Sizes differ from the defaults and from those set next, so each expectation can only be met
    // by the latest call.
    DesktopScreen screen(1200, 1600);
    screen.SetResolution(1000, 1600, FullScreenMode::FullScreenWindow);
    screen.SetSleepTimeout(engine::kSleepTimeoutNeverSleep);
    screen.SetTargetFrameRate(30);
    screen.SetBackgroundLoadingPriority(LoadingPriority::Low);

    EXPECT_EQ(screen.Width(), 1000);
    EXPECT_EQ(screen.Height(), 1600);
    EXPECT_EQ(screen.Mode(), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1000, 1600})) << "follows the resolution";
    EXPECT_EQ(screen.SleepTimeout(), -1);
    EXPECT_EQ(screen.TargetFrameRate(), 30);
    EXPECT_EQ(screen.BackgroundLoadingPriority(), LoadingPriority::Low);

    // SetSize carries no mode, so the one from SetResolution has to survive it.
    screen.SetSize(1080, 1920);
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_EQ(screen.Mode(), FullScreenMode::FullScreenWindow) << "a window resize keeps the mode";
}

TEST(DesktopScreen, RefusesSizesOfZeroOrBelow) {
    DesktopScreen screen;
    engine::LogCapture log;
    // The call is refused as a whole: the valid height and the mode are not taken over either, so
    // Mode stays Windowed below.
    screen.SetResolution(0, 1280, FullScreenMode::ExclusiveFullScreen);
    screen.SetSize(800, -1);
    EXPECT_EQ(screen.Width(), 800);
    EXPECT_EQ(screen.Height(), 1280);
    EXPECT_EQ(screen.Mode(), FullScreenMode::Windowed);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(DesktopScreen, QualityLevelsWithTheirVSync) {
    DesktopScreen screen;
    const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    ASSERT_EQ(screen.QualityLevelNames(), names);
    const int vSync[] = {0, 0, 1, 1, 1, 1};
    // VSyncCount is read after each change because it follows the level: 0 for the two lowest, 1
    // from Medium up.
    for (int level = 0; level < 6; ++level) {
        screen.SetQualityLevel(level);
        EXPECT_EQ(screen.QualityLevel(), level);
        EXPECT_EQ(screen.VSyncCount(), vSync[level]) << names[static_cast<std::size_t>(level)];
    }

    engine::LogCapture log;
    screen.SetQualityLevel(6);
    screen.SetQualityLevel(-1);
    // Level 5 is left over from the end of the loop; neither refused call moved or clamped it.
    EXPECT_EQ(screen.QualityLevel(), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no quality level 6"));
}

TEST(DesktopScreen, SimulatedInsetsGiveTheSafeAreaInPixelsAndCanvasUnits) {
    struct Case {
        const char* name;
        int width, height;
        engine::ScreenInsets insets;
        ScreenRect pixels;  // from the bottom-left corner
        engine::Rect canvas;
    };
    // Insets run left, top, right, bottom, and y counts upwards. A top inset therefore only lowers
    // the height (2400 - 90 = 2310), while a bottom one also raises y. Canvas units divide by
    // width / 800: 1080 pixels give 1.35, so the 54 pixel bar becomes 40 units, and 2400 pixels
    // give 3, so 90 becomes 30.
    const Case cases[] = {
        {"no insets", 800, 1280, {}, {0, 0, 800, 1280}, {0, 0, 800, 1280}},
        {"a notch at the top of a 20:9 phone", 1080, 2400, {0, 90, 0, 0}, {0, 0, 1080, 2310}, {0, 0, 800, 1711.111f}},
        {"a gesture bar at the bottom", 1080, 2400, {0, 0, 0, 54}, {0, 54, 1080, 2346}, {0, 40, 800, 1737.778f}},
        {"left and right insets (turned phone)", 2400, 1080, {90, 0, 40, 0}, {90, 0, 2270, 1080}, {30, 0, 756.667f, 360}},
        {"insets wider than the screen leave nothing, never less", 800, 1280, {600, 0, 600, 0}, {600, 0, 0, 1280}, {600, 0, 0, 1280}},
        {"negative insets count as none", 800, 1280, {-20, -20, 0, 0}, {0, 0, 800, 1280}, {0, 0, 800, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopScreen screen(c.width, c.height);
        screen.SetSafeAreaInsets(c.insets);
        EXPECT_EQ(screen.SafeArea(), c.pixels);
        const engine::Rect canvas = screen.SafeAreaInCanvas();
        // The expected canvas values are rounded to three decimals, so they are compared with a
        // tolerance; the pixel areas above are whole numbers and must match exactly.
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-2);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-2);
        EXPECT_NEAR(canvas.width, c.canvas.width, 1e-2);
        EXPECT_NEAR(canvas.height, c.canvas.height, 1e-2);
    }
}

TEST(DesktopScreen, InsetsStayWhenTheSizeChanges) {
    DesktopScreen screen(1080, 2340);
    screen.SetSafeAreaInsets({0, 140, 0, 0});
    screen.SetResolution(1080, 2400, FullScreenMode::FullScreenWindow);
    // The inset of 140 pixels is kept as it was, not scaled with the height: 2400 - 140 = 2260.
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1080, 2260}));
    // The canvas keeps its width of 800 and takes its height from the aspect ratio: 2400 * 800 /
    // 1080 = 1777.778.
    EXPECT_EQ(screen.CanvasSize().x, 800);
    EXPECT_NEAR(screen.CanvasSize().y, 1777.778f, 1e-2);
}

}  // namespace
