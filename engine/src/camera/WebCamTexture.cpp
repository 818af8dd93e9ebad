/*
 * Shows a camera's pictures as a texture that refreshes itself while playing. Play opens the
 * capture if there is none, starts it and adds a pump to the engine's input phase; each run of the
 * pump calls TakeFrame, which fetches a new picture if there is one and then looks for a failure.
 * Pause stops the capture but keeps it for the next Play, while Stop also gives up the device.
 */
#include "engine/camera/WebCamTexture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"


namespace engine {
namespace {

// Sizes and rates of zero or less mean "not given", and each is replaced by its default
// separately.
CaptureRequest RequestOf(int width, int height, int framesPerSecond) {
    CaptureRequest request;
    request.width = width > 0 ? width : WebCamTexture::kDefaultWidth;
    request.height = height > 0 ? height : WebCamTexture::kDefaultHeight;
    request.framesPerSecond = framesPerSecond > 0 ? framesPerSecond : WebCamTexture::kDefaultFramesPerSecond;
    return request;
}

void PaintOpaqueBlack(std::vector<std::uint8_t>& pixels) {
    // Writes the alpha bytes alone, at 3, 7, 11 and so on, and leaves the colours as they are.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

}  // namespace

std::vector<WebCamDevice> WebCamTexture::devices() {
    CameraService* cameras = Platform().cameras;
    return cameras ? cameras->Devices() : std::vector<WebCamDevice>{};
}

WebCamTexture::WebCamTexture(std::string deviceName, int requestedWidth, int requestedHeight, int requestedFPS)
    : Texture(0, 0, "WebCamTexture " + deviceName),
      deviceName_(std::move(deviceName)),
      request_(RequestOf(requestedWidth, requestedHeight, requestedFPS)),
      self_(std::make_shared<WebCamTexture*>(this)) {
    // Gives the texture its requested size before any picture arrives. A capture may resize it
    // later to what the camera really delivers.
    Resize(request_.width, request_.height);
    PaintOpaqueBlack(MutablePixels());
}

WebCamTexture::~WebCamTexture() {
    *self_ = nullptr;
    // self_ is already null here, so a pump callback that still holds the shared pointer finds no
    // texture to use.
    StopPump();
    capture_.reset();
}

void WebCamTexture::Play() {
    if (playing_) return;
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        log::Error("The camera picture of \"{0}\" cannot play without a running engine", deviceName_);
        return;
    }
    std::string error;
    if (!capture_) {
        CameraService* cameras = Platform().cameras;
        if (!cameras) {
            log::Error("No camera can be opened: this device has no camera service");
            return;
        }
        // An empty name takes the first camera listed. The choice is stored, so later plays ask
        // for that same camera.
        if (deviceName_.empty()) {
            const std::vector<WebCamDevice> found = cameras->Devices();
            if (found.empty()) {
                log::Error("No camera could be opened: none is connected. Connect a camera and try again");
                return;
            }
            deviceName_ = found.front().name;
        }
        capture_ = cameras->Open(deviceName_, request_, error);
        if (!capture_) {
            log::Error("Camera \"{0}\" could not be opened: {1}", deviceName_, error);
            return;
        }
    }
    // If this fails, capture_ stays open and the next Play tries to start it again without
    // reopening.
    if (!capture_->Start(error)) {
        log::Error("Camera \"{0}\" could not be started: {1}. Close other programs that use it and try again",
                   deviceName_, error);
        return;
    }
    playing_ = true;
    pumpEngine_ = engine;
    // The callback shares self_ instead of capturing this, so it can outlive the texture.
    pump_ = engine->AddPump(FramePhase::Input, [self = self_] {
        if (WebCamTexture* texture = *self) texture->TakeFrame();
    });
}

void WebCamTexture::Pause() {
    if (!playing_) return;
    playing_ = false;
    StopPump();
    capture_->Stop();
}

void WebCamTexture::Stop() {
    // Does nothing if already paused, but the device is still released below.
    Pause();
    capture_.reset();
}

int WebCamTexture::videoRotationAngle() const { return capture_ ? capture_->VideoRotationAngle() : 0; }

bool WebCamTexture::didUpdateThisFrame() const {
    // Without an engine the answer is false and the frame count is not asked for.
    return Engine::TryCurrent() && updatedFrame_ == Time::FrameCount();
}

void WebCamTexture::TakeFrame() {
    if (capture_->TakeFrame(*this, Time::UnscaledSinceStart())) {
        MarkChanged();
        updatedFrame_ = Time::FrameCount();
    }
    // Checked after the picture is taken, so one that arrived just before the failure is still
    // shown.
    const std::string failure = capture_->Failure();
    if (!failure.empty()) {
        log::Error("Camera \"{0}\" stopped: {1}. Check its connection and start it again", deviceName_, failure);
        // This runs inside the pump's own callback and clears capture_, so nothing after it may
        // use the capture.
        Stop();
    }
}

void WebCamTexture::StopPump() {
    if (!pump_) return;
    // The pump belongs to the engine it was added to; a later engine has pumps of its own.
    if (Engine::TryCurrent() == pumpEngine_) pumpEngine_->RemovePump(pump_);
    pump_ = {};
    pumpEngine_ = nullptr;
}

}  // namespace engine
