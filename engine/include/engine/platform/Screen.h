#pragma once
// Screen and application facts the system reads and sets at start-up.
#include <string>
#include <vector>

namespace engine {

enum class FullScreenMode { ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed };
enum class LoadingPriority { Low, BelowNormal, Normal, High };

// Sleep time-out value meaning "never dim or sleep".
inline constexpr int kSleepTimeoutNeverSleep = -1;

class Screen {
public:
    virtual ~Screen() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetResolution(int width, int height, FullScreenMode mode) = 0;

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
