#pragma once
// A camera's live picture as a texture. While playing, each frame's Input step puts the newest
// picture the camera took into the texture (so components see it in Update) and marks it
// changed; drawing takes it from there. The pictures are only shown: nothing here keeps or
// sends them anywhere.
//
// The cameras are those of the installed camera service (Platform().cameras); without one
// there are none. Main thread only; needs a running engine to play.
#include "engine/camera/CameraService.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebCamTexture final : public Texture {
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;
    static constexpr int kDefaultFramesPerSecond = 30;

    // The installed service's cameras; none without a service.
    static std::vector<WebCamDevice> devices();

    // A texture for the camera named `deviceName` (empty: the first camera). A size or rate of
    // 0 or below asks for the defaults. Until the first picture it is black, of the requested
    // size; the camera is opened by the first Play.
    explicit WebCamTexture(std::string deviceName = {}, int requestedWidth = 0, int requestedHeight = 0,
                           int requestedFPS = 0);
    // Stops and releases the camera.
    ~WebCamTexture() override;
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;

    const std::string& deviceName() const { return deviceName_; }
    int requestedWidth() const { return request_.width; }
    int requestedHeight() const { return request_.height; }
    int requestedFPS() const { return request_.framesPerSecond; }

    // Opens the camera if it is not open, then starts taking pictures. A camera that cannot
    // be opened or started is logged as an error and isPlaying() stays false.
    void Play();
    // Stops taking pictures; the last one stays, and the camera stays open for a later Play.
    void Pause();
    // Stops taking pictures and releases the camera; the last picture stays.
    void Stop();
    bool isPlaying() const { return playing_; }
    // The clockwise turn in degrees that makes the picture upright, as the camera reports it;
    // 0 while the camera is not open.
    int videoRotationAngle() const;
    // A new picture arrived in this frame.
    bool didUpdateThisFrame() const;

private:
    void TakeFrame();
    void StopPump();

    std::string deviceName_;
    CaptureRequest request_;
    std::unique_ptr<CameraCapture> capture_;
    bool playing_ = false;
    std::int64_t updatedFrame_ = -1;
    // The frame pump reaches the texture through this cell, cleared when the texture goes.
    std::shared_ptr<WebCamTexture*> self_;
    Engine* pumpEngine_ = nullptr;
    PumpId pump_;
};

}  // namespace engine
