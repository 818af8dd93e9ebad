#pragma once
// The cameras of a Linux computer: its Video4Linux capture devices (video0, video1, ... in the
// device folder, /dev). A device is listed when it captures video, streams through memory
// mapping and offers YUYV pictures (every UVC webcam does); its name is the driver's card name,
// with the device path added when two devices share one.
//
// Facing: every listed camera counts as front-facing. The cameras of laptops and desktops (the
// one in the lid or on the monitor) look at the person at the screen, and Linux reports no
// facing of its own, so "front" is the only useful answer.
//
// A capture asks for YUYV at the requested size and rate (the driver picks the nearest), takes
// pictures on a thread of its own (memory-mapped buffers) and converts them to RGBA there; the
// main thread takes the newest one each frame. A device that disappears while streaming ends
// the capture with a Failure(). Devices() and Open() run on the main thread.
#include "engine/camera/CameraService.h"

#include <filesystem>

namespace engine {

class V4l2CameraService final : public CameraService {
public:
    explicit V4l2CameraService(std::filesystem::path deviceFolder = "/dev");

    // Looks at the devices again on each call (cameras come and go). A device that cannot be
    // opened for lack of permission is logged with what to do.
    std::vector<WebCamDevice> Devices() override;
    std::unique_ptr<CameraCapture> Open(const std::string& deviceName, const CaptureRequest& request,
                                        std::string& error) override;

private:
    std::filesystem::path deviceFolder_;
};

}  // namespace engine
