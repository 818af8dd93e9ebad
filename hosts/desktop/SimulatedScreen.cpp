/*
 * Holds the table of device presets and parses the screen size and inset options. Both parsers
 * work on local values and write the caller's output only once everything has been checked, so a
 * failed parse leaves it unchanged and fills `expected` instead. The preset lookups hand out views
 * of the constant table, which stay valid for the whole run.
 */
#include "SimulatedScreen.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <vector>

namespace {

constexpr int kLargestSide = 16384;

constexpr std::array kPresets{
    DevicePreset{"reference", "800 x 1280, the layout the interface is drawn for", {800, 1280}, {}},
    DevicePreset{"phone-16x9", "1080 x 1920, a phone without cut-outs", {1080, 1920}, {}},
    DevicePreset{"phone-20x9-notch", "1080 x 2400 with a 90-pixel notch at the top", {1080, 2400}, {0, 90, 0, 0}},
    DevicePreset{"phone-20x9-bar", "1080 x 2400, notch and a 48-pixel gesture bar", {1080, 2400}, {0, 90, 0, 48}},
    DevicePreset{"tablet-16x9", "1440 x 2560, a tablet held upright", {1440, 2560}, {}},
    DevicePreset{"tablet-4x3", "1536 x 2048, a 4:3 tablet", {1536, 2048}, {}},
};

// Refuses empty text and anything left over, such as "1080px". `value` may already be written when
// this returns false.
bool WholeNumber(std::string_view text, int& value) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::span<const DevicePreset> DevicePresets() { return kPresets; }

const DevicePreset* FindDevicePreset(const std::string& name) {
    for (const DevicePreset& preset : kPresets)
        if (name == preset.name) return &preset;
    return nullptr;
}

bool ParseScreenSize(const std::string& text, ScreenSize& size, std::string& expected) {
    const auto x = text.find('x');
    ScreenSize parsed;
    // Splits at the first "x"; a second one, as in "10x20x30", lands in the height and fails
    // there.
    if (x == std::string::npos || !WholeNumber(std::string_view(text).substr(0, x), parsed.width) ||
        !WholeNumber(std::string_view(text).substr(x + 1), parsed.height)) {
        expected = "WIDTHxHEIGHT in pixels, e.g. 1080x2400";
        return false;
    }
    if (parsed.width < 1 || parsed.height < 1 || parsed.width > kLargestSide || parsed.height > kLargestSide) {
        expected = fmt::format("sides from 1 to {0} pixels", kLargestSide);
        return false;
    }
    size = parsed;
    return true;
}

bool ParseSafeAreaInsets(const std::string& text, engine::ScreenInsets& insets, std::string& expected) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        int value = 0;
        // For the last field `comma` is npos, and substr cuts the oversized count at the end of
        // the text. An empty field, as in "0,,0,0", is refused.
        if (!WholeNumber(std::string_view(text).substr(start, comma - start), value) || value < 0 || value > kLargestSide) {
            // Emptying the list sends a bad number down the same error path as a wrong count, such
            // as the three values of "0,90,0".
            values.clear();
            break;
        }
        values.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) {
        expected = "LEFT,TOP,RIGHT,BOTTOM insets in whole pixels from 0, e.g. 0,90,0,0";
        return false;
    }
    insets = {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]),
              static_cast<float>(values[3])};
    return true;
}

std::string DevicePresetUsage() {
    std::string text;
    // Names are padded to 17 columns; the longest, "phone-20x9-notch", has 16, so the descriptions
    // line up.
    for (const DevicePreset& preset : kPresets) text += fmt::format("                       {0:<17} {1}\n", preset.name, preset.description);
    return text;
}
