/*
 * Imitates a camera by drawing numbered test pictures in place of reading a sensor. Open looks the
 * name up in the device list and hands out a capture, which delivers nothing until Start.
 * TakeFrame then paces itself by the time its caller passes in, draws an upright picture and turns
 * it to the angle given at construction, so the texture receives what a sensor mounted at that
 * angle would see.
 */
#include "engine/camera/SyntheticCameraService.h"

#include "TestPattern.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

class SyntheticCapture final : public CameraCapture {
public:
    SyntheticCapture(const CaptureRequest& request, int rotationAngle)
        : width_(std::max(request.width, 1)),
          height_(std::max(request.height, 1)),
          framesPerSecond_(std::max(request.framesPerSecond, 1)),
          rotationAngle_(rotationAngle) {}

    bool Start(std::string&) override {
        started_ = true;
        // The first TakeFrame after a start delivers at once. frameNumber_ is kept, so the running
        // time in the picture carries on after a stop.
        due_.reset();
        return true;
    }
    void Stop() override { started_ = false; }

    bool TakeFrame(Texture& texture, double now) override {
        if (!started_) return false;
        const double period = 1.0 / framesPerSecond_;
        // A little slack so that a frame clock at exactly the rate never skips a picture.
        if (due_ && now + 1e-6 < *due_) return false;
        // Counting from the previous due time keeps small delays from lowering the rate. At 10
        // pictures a second and due at 1.0, a call at 1.03 sets 1.1; a call at 1.25 is over a
        // period late, so it sets 1.35 and the missed pictures are not made up.
        due_ = due_ && *due_ + period > now ? *due_ + period : now + period;

        DrawTestPattern(frameNumber_++, framesPerSecond_, width_, height_, upright_);
        const bool sideways = rotationAngle_ == 90 || rotationAngle_ == 270;
        const int width = sideways ? height_ : width_;
        const int height = sideways ? width_ : height_;
        if (texture.Width() != width || texture.Height() != height) texture.Resize(width, height);
        // The swap leaves the texture's old pixels in upright_, which is harmless because the next
        // DrawTestPattern resizes and overwrites them.
        if (rotationAngle_ == 0) texture.MutablePixels().swap(upright_);
        else TurnToSensor(upright_, width_, height_, rotationAngle_, texture.MutablePixels());
        return true;
    }

    std::string Failure() const override { return {}; }
    int VideoRotationAngle() const override { return rotationAngle_; }

private:
    const int width_;
    const int height_;
    const int framesPerSecond_;
    const int rotationAngle_;
    bool started_ = false;
    std::optional<double> due_;  // when the next picture is to be taken; now, after a start
    std::int64_t frameNumber_ = 0;
    std::vector<std::uint8_t> upright_;
};

}  // namespace

SyntheticCameraService::SyntheticCameraService(int rotationAngle)
    : SyntheticCameraService({{kFrontCameraName, true}}, rotationAngle) {}

SyntheticCameraService::SyntheticCameraService(std::vector<WebCamDevice> devices, int rotationAngle)
    : devices_(std::move(devices)), rotationAngle_(rotationAngle) {
    if (!IsRotationAngle(rotationAngle))
        throw std::invalid_argument("a camera's rotation angle is 0, 90, 180 or 270, not " + std::to_string(rotationAngle));
}

std::unique_ptr<CameraCapture> SyntheticCameraService::Open(const std::string& deviceName, const CaptureRequest& request,
                                                            std::string& error) {
    // A set openError makes opening fail before the name is looked up, and such a failure is not
    // counted in openCount_.
    if (!openError.empty()) {
        error = openError;
        return nullptr;
    }
    if (std::none_of(devices_.begin(), devices_.end(), [&](const WebCamDevice& device) { return device.name == deviceName; })) {
        error = "there is no camera of that name";
        return nullptr;
    }
    ++openCount_;
    return std::make_unique<SyntheticCapture>(request, rotationAngle_);
}

}  // namespace engine
