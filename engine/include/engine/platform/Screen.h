#pragma once
// Screen and application facts the system reads and sets at start-up.
#include "engine/core/Math.h"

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

// How far the safe area stays from each edge of the screen, in screen pixels (a notch at the
// top: a top inset).
struct ScreenInsets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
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

    // The UI canvas this screen shows, in reference units (engine/render/ReferenceLayout.h):
    // 800 wide, as tall as the screen's aspect makes it (800 x 1777.8 on 1080 x 2400). One
    // reference unit is Width() / 800 pixels.
    Vector2 CanvasSize() const;
    // SafeArea() in canvas units, measured from the canvas's bottom-left corner like UI world
    // space (y up): where SafeAreaExtension and NotchPanel fit the interface. For a 1080 x 2400
    // screen with a 90-pixel notch at the top: {0, 0, 800, 1711.1}.
    Rect SafeAreaInCanvas() const;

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
