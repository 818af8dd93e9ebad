/*
 * Reads the camera option from the command line and builds the camera service that the resulting
 * options call for.
 */
#include "CameraSetup.h"

#include "engine/camera/SyntheticCameraService.h"
#include "engine/camera/V4l2CameraService.h"

#include <charconv>

namespace {

constexpr std::string_view kOption = "--fake-camera";

}  // namespace

bool ParseCameraOption(const std::string& argument, std::optional<int>& fakeCameraAngle, std::string& error) {
    if (argument == kOption) {
        fakeCameraAngle = 0;
        return true;
    }
    // Needs the name followed by "=", so --fake-camera=90 leaves "90" and a longer option name is
    // turned down.
    if (argument.size() <= kOption.size() || argument.compare(0, kOption.size() + 1, std::string(kOption) + "=") != 0)
        return false;
    const std::string text = argument.substr(kOption.size() + 1);
    int angle = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), angle);
    // Empty text, trailing characters as in "90x" and other angles all fail; true is still
    // returned, since the option was recognised.
    if (failure != std::errc() || end != text.data() + text.size() || !engine::SyntheticCameraService::IsRotationAngle(angle)) {
        error = "--fake-camera takes a rotation angle of 0, 90, 180 or 270, not \"" + text + "\"";
        return true;
    }
    fakeCameraAngle = angle;
    return true;
}

std::unique_ptr<engine::CameraService> MakeCameraService(const HostOptions& options) {
    // Tested before headless, so a synthetic camera works without a window too.
    if (options.fakeCameraAngle) return std::make_unique<engine::SyntheticCameraService>(*options.fakeCameraAngle);
    if (options.headless) return nullptr;
    return std::make_unique<engine::V4l2CameraService>();
}
