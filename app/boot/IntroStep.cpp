#include "boot/IntroStep.h"

#include <array>

std::string_view ToString(IntroStep step) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "None",     "Logo",     "Intro",        "AppVersion", "Agreement", "PatchVersion", "InitData",
        "Download", "RecoveryFile", "Skip", "Recovery",   "Done",      "__MAX__"};
    const auto index = static_cast<std::size_t>(step);
    return index < kNames.size() ? kNames[index] : "?";
}
