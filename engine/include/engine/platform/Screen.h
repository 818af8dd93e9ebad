#pragma once
// Screen and application facts the system reads and sets at start-up.
#include <string>
#include <vector>

namespace engine {

enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };
enum class LoadingPriority { Low, BelowNormal, Normal, High };

// A rectangle in screen pixels, measured from the bottom-left corner.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Sleep time-out values meaning "never dim or sleep" and "as the device's settings say".
inline constexpr int kSleepTimeoutNeverSleep = -1;
inline constexpr int kSleepTimeoutSystemSetting = -2;

class Screen {
public:
    virtual ~Screen() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetResolution(int width, int height, FullScreenMode mode) = 0;
    // The part of the screen clear of cut-outs and system bars; the whole screen where there
    // are none.
    virtual ScreenRect SafeArea() const {
        return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
    }

    virtual int SleepTimeout() const = 0;
    virtual void SetSleepTimeout(int timeout) = 0;

    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;

    virtual std::vector<std::string> QualityLevelNames() const = 0;
    virtual int QualityLevel() const = 0;
    virtual void SetQualityLevel(int index) = 0;
    virtual int VSyncCount() const = 0;

    virtual LoadingPriority BackgroundLoadingPriority() const = 0;
    virtual void SetBackgroundLoadingPriority(LoadingPriority priority) = 0;
};

}  // namespace engine
