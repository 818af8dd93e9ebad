#pragma once
// The device's cameras behind one small interface: the list of devices and captures of them.
// A host or a test installs one in Platform().cameras; without one the device has no camera.
// Implementations: V4l2CameraService (Linux video devices), SyntheticCameraService (a test
// pattern for demos and tests).
#include "engine/camera/WebCamDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// What a capture is asked for; the device takes the nearest it can deliver.
struct CaptureRequest {
    int width = 640;
    int height = 480;
    int framesPerSecond = 30;
};

// The pictures of one opened camera. Created, started, stopped, read and destroyed on the main
// thread; an implementation may take pictures on a thread of its own.
class CameraCapture {
public:
    // Stops taking pictures and releases the device.
    virtual ~CameraCapture() = default;

    // Starts (or resumes) taking pictures; false with the reason in `error`.
    virtual bool Start(std::string& error) = 0;
    // Stops taking pictures; the device stays open for a later Start.
    virtual void Stop() = 0;
    // Once a frame while started: puts the newest picture taken since the last call into
    // `texture` (which takes its size) and answers true; false when there is none. `now` is the
    // frame's time in seconds.
    virtual bool TakeFrame(Texture& texture, double now) = 0;
    // Why the capture stopped by itself (the device went away); empty while it works.
    virtual std::string Failure() const = 0;
    // The clockwise turn in degrees (0, 90, 180 or 270) that makes the picture stand upright.
    virtual int VideoRotationAngle() const = 0;
};

class CameraService {
public:
    virtual ~CameraService() = default;

    // The cameras there are now, in the device's order.
    virtual std::vector<WebCamDevice> Devices() = 0;
    // A capture of the camera named `deviceName`, not yet started; nullptr with the reason in
    // `error`.
    virtual std::unique_ptr<CameraCapture> Open(const std::string& deviceName, const CaptureRequest& request,
                                                std::string& error) = 0;
};

}  // namespace engine
