#pragma once
// Cameras made of software, for demos (the desktop host's --fake-camera) and tests. Each listed
// device opens as a capture of a moving test pattern (engine/src/camera/TestPattern.h): a face
// sweeping across a sky, colour bars and the capture's running time. A capture takes pictures
// at the requested rate on the frame clock (at most one per frame), numbered from 0 across
// pauses; a picture depends only on its number, the size and the angle, so every run shows the
// same ones. Like a phone's camera it reports a rotation angle and takes its pictures in the
// sensor's orientation: turned clockwise by the angle they stand upright in the requested size
// (for 90 and 270 the picture itself is the requested size with width and height swapped).
// Main thread only.
#include "engine/camera/CameraService.h"

#include <string>
#include <vector>

namespace engine {

class SyntheticCameraService final : public CameraService {
public:
    static constexpr const char* kFrontCameraName = "Synthetic front camera";

    static bool IsRotationAngle(int angle) { return angle == 0 || angle == 90 || angle == 180 || angle == 270; }

    // One front-facing camera reporting `rotationAngle`.
    explicit SyntheticCameraService(int rotationAngle = 0);
    // The given cameras (none, a rear one only, ...), each reporting `rotationAngle`.
    // An angle other than 0, 90, 180 or 270 throws std::invalid_argument.
    SyntheticCameraService(std::vector<WebCamDevice> devices, int rotationAngle);

    std::vector<WebCamDevice> Devices() override { return devices_; }
    // A name that is not listed, or any name while `openError` is set, fails.
    std::unique_ptr<CameraCapture> Open(const std::string& deviceName, const CaptureRequest& request,
                                        std::string& error) override;

    int RotationAngle() const { return rotationAngle_; }
    // Captures opened so far.
    int OpenCount() const { return openCount_; }

    // When not empty, Open fails with this reason (as a camera that another program holds).
    std::string openError;

private:
    std::vector<WebCamDevice> devices_;
    int rotationAngle_;
    int openCount_ = 0;
};

}  // namespace engine
