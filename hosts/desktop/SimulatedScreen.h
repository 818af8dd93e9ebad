#pragma once
// Running as a given device: --screen WxH (the screen's pixels, in a window or headless),
// --safe-area L,T,R,B (insets in pixels, e.g. a notch at the top) and --device NAME (a preset of
// both). Later options override earlier ones, so "--device phone-20x9-notch --safe-area 0,0,0,0"
// is the phone without its notch.
#include "engine/platform/Screen.h"

#include <optional>
#include <span>
#include <string>

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

struct DevicePreset {
    const char* name;
    const char* description;
    ScreenSize size;
    engine::ScreenInsets insets;
};

std::span<const DevicePreset> DevicePresets();
const DevicePreset* FindDevicePreset(const std::string& name);

// "1080x2400": both whole numbers from 1 to 16384; else false with `expected` saying what was
// expected instead (for the command line's "bad value" mistake).
bool ParseScreenSize(const std::string& text, ScreenSize& size, std::string& expected);
// "0,90,0,0": four whole numbers of pixels, none below zero; else false with `expected`.
bool ParseSafeAreaInsets(const std::string& text, engine::ScreenInsets& insets, std::string& expected);

// The --device lines of the usage text.
std::string DevicePresetUsage();
