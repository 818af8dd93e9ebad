#pragma once
// The screen facts of the desktop host, which needs no display: a window (or headless canvas)
// of a size the host sets, and the start-up settings recorded for the host to apply (frame
// pacing, quality). Also the screen of tests. Main thread only.
#include "engine/platform/Screen.h"

namespace engine {

class DesktopScreen final : public Screen {
public:
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 1280;
    static constexpr int kDefaultFrameRate = 60;
    // Index of "Medium" in the quality levels, the level a phone build starts with.
    static constexpr int kDefaultQualityLevel = 2;

    DesktopScreen() = default;
    DesktopScreen(int width, int height);

    // The host's window (or canvas) changed size; the full-screen mode stays.
    void SetSize(int width, int height);
    // Cut-outs and system bars to simulate, as insets from the edges that stay as they are when
    // the size changes; none (the whole screen is safe) until set. Insets larger than the
    // screen leave an empty safe area, never a negative one.
    void SetSafeAreaInsets(const ScreenInsets& insets) { insets_ = insets; }
    const ScreenInsets& SafeAreaInsets() const { return insets_; }
    FullScreenMode Mode() const { return mode_; }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Records the size and mode; sizes of zero or below are refused with a warning.
    void SetResolution(int width, int height, FullScreenMode mode) override;
    ScreenRect SafeArea() const override;

    int SleepTimeout() const override { return sleepTimeout_; }
    void SetSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }

    // A value of zero or below asks the host for its own default pace.
    int TargetFrameRate() const override { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

    // "Very Low", "Low", "Medium", "High", "Very High", "Ultra"; the two lowest levels run
    // without vertical sync, the others with one sync per frame.
    std::vector<std::string> QualityLevelNames() const override;
    int QualityLevel() const override { return qualityLevel_; }
    // An index outside the levels is refused with a warning.
    void SetQualityLevel(int index) override;
    int VSyncCount() const override;

    LoadingPriority BackgroundLoadingPriority() const override { return loadingPriority_; }
    void SetBackgroundLoadingPriority(LoadingPriority priority) override { loadingPriority_ = priority; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    FullScreenMode mode_ = FullScreenMode::Windowed;
    ScreenInsets insets_;
    int sleepTimeout_ = kSleepTimeoutSystemSetting;
    int targetFrameRate_ = kDefaultFrameRate;
    int qualityLevel_ = kDefaultQualityLevel;
    LoadingPriority loadingPriority_ = LoadingPriority::Normal;
};

}  // namespace engine
