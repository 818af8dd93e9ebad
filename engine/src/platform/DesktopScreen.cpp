/*
 * Holds a screen's size, full-screen mode and quality level as plain values; no window is touched
 * here. A size or level out of range is logged and leaves the old value in place. The safe area
 * and the vertical sync count are worked out from these values when asked for.
 */
#include "engine/platform/DesktopScreen.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct QualityLevelInfo {
    const char* name;
    int vSyncCount;
};

// The position in this table is the level number, so reordering entries changes what a stored
// index means.
constexpr std::array<QualityLevelInfo, 6> kQualityLevels{{
    {"Very Low", 0},
    {"Low", 0},
    {"Medium", 1},
    {"High", 1},
    {"Very High", 1},
    {"Ultra", 1},
}};

}  // namespace

DesktopScreen::DesktopScreen(int width, int height) { SetSize(width, height); }

void DesktopScreen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::Warning("screen: ignoring the size {0} x {1}; both must be above zero", width, height);
        return;
    }
    width_ = width;
    height_ = height;
}


void DesktopScreen::SetResolution(int width, int height, FullScreenMode mode) {
    if (width <= 0 || height <= 0) {
        log::Warning("screen: ignoring the resolution {0} x {1}; both must be above zero", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    mode_ = mode;
}

ScreenRect DesktopScreen::SafeArea() const {
    const float width = static_cast<float>(width_), height = static_cast<float>(height_);
    // Each inset within the screen, and the far edge never before the near one.
    const float left = std::clamp(insets_.left, 0.0f, width), bottom = std::clamp(insets_.bottom, 0.0f, height);
    // With width 1000, left inset 600 and right inset 500, the right edge would fall at 500; it is
    // raised to 600, giving a width of 0 rather than -100.
    const float right = std::clamp(width - insets_.right, left, width), top = std::clamp(height - insets_.top, bottom, height);
    return {left, bottom, right - left, top - bottom};
}

std::vector<std::string> DesktopScreen::QualityLevelNames() const {
    std::vector<std::string> names;
    for (const auto& level : kQualityLevels) names.emplace_back(level.name);
    return names;
}

void DesktopScreen::SetQualityLevel(int index) {
    if (index < 0 || index >= static_cast<int>(kQualityLevels.size())) {
        log::Warning("screen: there is no quality level {0}; keeping level {1} ({2})", index, qualityLevel_,
                     kQualityLevels[static_cast<std::size_t>(qualityLevel_)].name);
        return;
    }
    qualityLevel_ = index;
}

// The index is used unchecked, relying on SetQualityLevel to let in only 0 to 5.
int DesktopScreen::VSyncCount() const { return kQualityLevels[static_cast<std::size_t>(qualityLevel_)].vSyncCount; }

}  // namespace engine
