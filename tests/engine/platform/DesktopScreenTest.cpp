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
    // QualityLevel is an index into the list of names, so the default is checked by name instead
    // of by number.
    EXPECT_EQ(screen.QualityLevelNames()[static_cast<std::size_t>(screen.QualityLevel())], "Medium");
    EXPECT_EQ(screen.BackgroundLoadingPriority(), LoadingPriority::Normal);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 800, 1280}));
}

TEST(DesktopScreen, RecordsWhatStartUpSets) {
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

    // SetSize takes no mode, so the one given to SetResolution earlier must survive.
    screen.SetSize(1080, 1920);
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_EQ(screen.Mode(), FullScreenMode::FullScreenWindow) << "a window resize keeps the mode";
}

TEST(DesktopScreen, RefusesSizesOfZeroOrBelow) {
    DesktopScreen screen;
    engine::LogCapture log;
    // The width alone is invalid, but the whole call is refused: the mode stays Windowed as well.
    // Each refused call logs one line, which makes two.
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
    // Indexed by quality level: the two lowest run without vertical sync, the others wait for one.
    const int vSync[] = {0, 0, 1, 1, 1, 1};
    for (int level = 0; level < 6; ++level) {
        screen.SetQualityLevel(level);
        EXPECT_EQ(screen.QualityLevel(), level);
        EXPECT_EQ(screen.VSyncCount(), vSync[level]) << names[static_cast<std::size_t>(level)];
    }

    engine::LogCapture log;
    screen.SetQualityLevel(6);
    screen.SetQualityLevel(-1);
    // The loop above ended at level 5, and neither out-of-range value may move it.
    EXPECT_EQ(screen.QualityLevel(), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no quality level 6"));
}

TEST(DesktopScreen, ASimulatedSafeAreaStaysUntilRemoved) {
    DesktopScreen screen(1080, 2340);
    screen.SetSafeArea(ScreenRect{0, 0, 1080, 2200});
    // Setting a resolution would normally make the safe area the full screen. Here the height
    // stays at 2200 instead of 2340, because the area set by hand wins until nullopt removes it.
    screen.SetResolution(1080, 2340, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1080, 2200}));
    screen.SetSafeArea(std::nullopt);
    EXPECT_EQ(screen.SafeArea(), (ScreenRect{0, 0, 1080, 2340}));
}

}  // namespace
