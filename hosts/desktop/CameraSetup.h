#pragma once
// The host's cameras. --fake-camera[=ANGLE] installs the synthetic front camera (a test
// pattern reporting ANGLE: 0, 90, 180 or 270); otherwise the computer's Video4Linux cameras,
// except when headless: nothing is shown then, so no camera is opened.
#include "HostOptions.h"

#include "engine/camera/CameraService.h"

#include <memory>
#include <optional>
#include <string>

// The camera service the options ask for; nullptr for none.
std::unique_ptr<engine::CameraService> MakeCameraService(const HostOptions& options);
