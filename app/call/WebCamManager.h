#pragma once
// The front-camera window: shows the device's front camera in a raw image, turned upright for
// the camera's reported rotation and sized to the window, and pauses it when the window is
// closed. The picture is only shown, never kept or sent. Each camera window carries one.
//
// The image's size is its RectTransform's sizeDelta, so the image is laid out with its anchors
// at one point (its size is then its sizeDelta). Main thread only.
#include "engine/camera/WebCamTexture.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"

#include <functional>
#include <memory>

class WebCamManager : public engine::Component {
public:
    // Starts (or restarts) the front camera: `callback(true)` once it runs, `callback(false)`
    // when there is no front camera or it cannot be started. The callback is told once.
    void PlayWebCamera(std::function<void(bool)> callback = {});
    // Pauses the picture; the camera stays attached, so the next start only resumes it.
    void StopWebCamera();

    engine::Handle<engine::RawImage> backgroundImage;  // shows the camera picture
    engine::Handle<engine::GameObject> parent;         // the window whose rectangle sizes the picture

    std::shared_ptr<const engine::Texture> backgroundTexture;  // the image's texture before the camera
    engine::Quaternion baseRotation;                          // the image's rotation before the camera
    engine::Vector2 rotation;   // (window height, window width): for a camera turned by 90 or 270
    engine::Vector2 rotation2;  // (window width, window height): for an upright camera
    std::shared_ptr<engine::WebCamTexture> webCamTexture;
    bool camAvailable = false;
    bool didRotate = false;
    bool checkAuthorize = false;
    std::function<void(bool)> callback;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Remembers the image's texture and rotation, takes the two sizes from the window's
    // rectangle and paints the image black.
    void InitTexture();
    engine::Routine StartWebCamera();
    void Report(bool success);
    void SetImageSize(engine::Vector2 size);
};
