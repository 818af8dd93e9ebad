/*
 * Picks the camera service from the host's options; the fake camera is tested first, so it works
 * in headless runs too.
 */
#include "CameraSetup.h"

#include "engine/camera/SyntheticCameraService.h"
#include "engine/camera/V4l2CameraService.h"

std::unique_ptr<engine::CameraService> MakeCameraService(const HostOptions& options) {
    if (options.fakeCameraAngle) return std::make_unique<engine::SyntheticCameraService>(*options.fakeCameraAngle);
    if (options.headless) return nullptr;
    return std::make_unique<engine::V4l2CameraService>();
}
