/*
 * Finds the front camera, shows it in a raw image and fits that image to its window. Start notes
 * the image's rotation and the window's two possible sizes; PlayWebCamera then runs a routine that
 * creates the camera texture, or takes up the one it has, and Report starts it and answers the
 * caller. Update fits the image once and then rests until `didRotate` is cleared for a new camera.
 */
#include "call/WebCamManager.h"

#include "platform/PermissionCheck.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <vector>

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlack{0, 0, 0, 1};
const engine::Vector3 kBackward{0, 0, -1};

const engine::ComponentRegistration<WebCamManager> kWebCamManager("WebCamManager", [](auto& type) {
    type.Field("backgroundImage", &WebCamManager::backgroundImage)
        .Field("parent", &WebCamManager::parent)
        .Operation("StopWebCamera", &WebCamManager::StopWebCamera);
});

}  // namespace

void WebCamManager::PlayWebCamera(std::function<void(bool)> callback) {
    // Stored before the routine starts, because the routine may report through it. It replaces an
    // earlier callback that has not been told yet.
    this->callback = std::move(callback);
    StartRoutine(StartWebCamera());
}

void WebCamManager::StopWebCamera() {
    if (webCamTexture) webCamTexture->Pause();
}

void WebCamManager::Start() { InitTexture(); }

void WebCamManager::InitTexture() {
    engine::RawImage* image = backgroundImage.Get();
    if (!image) {
        engine::log::Error("WebCamManager on \"{0}\" has no backgroundImage: set it to the RawImage that shows the camera",
                           Name());
        return;
    }
    backgroundTexture = image->texture;
    baseRotation = image->GetTransform().LocalRotation();
    if (engine::GameObject* window = parent.Get())
        if (const engine::RectTransform* rect = window->GetRectTransform()) {
            const engine::Rect area = rect->GetRect();
            // Swapped for a quarter turn: in a window 600 wide and 800 high the image gets 800 x
            // 600, which covers 600 x 800 once turned.
            rotation = {area.height, area.width};
            rotation2 = {area.width, area.height};
        }
    image->color = kBlack;
}

engine::Routine WebCamManager::StartWebCamera() {
    checkAuthorize = true;
    // A camera made earlier is only played again. `didRotate` is left as it is, so the image keeps
    // its fit.
    if (webCamTexture && camAvailable) {
        Report(true);
        co_return;
    }
    // Makes Update fit the image again, since it may already have done so before there was a
    // camera.
    didRotate = false;
    if (PermissionCheck::HasInstance() && PermissionCheck::Instance().IsDenied("CAMERA")) {
        // The parent refused the camera: the call goes on without the child's picture.
        engine::log::Info("The camera permission was refused: no picture of the child");
        Report(false);
        co_return;
    }
    const std::vector<engine::WebCamDevice> devices = engine::WebCamTexture::devices();
    if (devices.empty()) {
        engine::log::Info("No camera detected!!!");
        Report(false);
        co_return;
    }
    const auto front = std::find_if(devices.begin(), devices.end(), [](const engine::WebCamDevice& device) {
        return device.isFrontFacing;
    });
    if (front != devices.end()) {
        const engine::Screen* screen = engine::Platform().screen;
        // Asks for a picture of the screen's size, or 0 x 0 when the platform has no screen.
        webCamTexture = std::make_shared<engine::WebCamTexture>(front->name, screen ? screen->Width() : 0,
                                                                screen ? screen->Height() : 0);
    }
    if (!webCamTexture) {
        engine::log::Info("Unable to find front camera!!!");
        Report(false);
        co_return;
    }
    if (engine::RawImage* image = backgroundImage.Get()) {
        image->texture = webCamTexture;
        image->color = kWhite;
    }
    // Set before the start is tried, so after a failed start the next PlayWebCamera tries this
    // same texture again.
    camAvailable = true;
    Report(true);
    engine::log::Info("CreateWebCamera!!!");
}

// Success also means starting the camera here, so `webCamTexture` must be set before Report(true).
void WebCamManager::Report(bool success) {
    if (success) {
        webCamTexture->Play();
        // A camera that is there but cannot be started (another program holds it) is no success.
        success = webCamTexture->isPlaying();
    }
    if (callback) {
        // Taken out of the member before the call, so the callback may itself call PlayWebCamera
        // with a new one without losing it, and a later report does not tell the old one twice.
        std::function<void(bool)> told = std::move(callback);
        callback = nullptr;
        told(success);
    }
}

void WebCamManager::Update() {
    if (didRotate) return;
    engine::RawImage* image = backgroundImage.Get();
    if (camAvailable && webCamTexture && webCamTexture->isPlaying()) {
        const int angle = webCamTexture->videoRotationAngle();
        if (image) {
            image->color = kWhite;
            // Built from the stored rotation and not from the current one, so repeated starts do
            // not add up their turns.
            image->GetTransform().SetLocalRotation(baseRotation *
                                                   engine::Quaternion::AngleAxis(static_cast<float>(angle), kBackward));
        }
        if (angle == 90 || angle == 270) {
            SetImageSize(rotation);
            didRotate = true;
            return;
        }
    }
    // Reached with an upright camera, and also while no camera is running, so the image fits the
    // window from the start.
    SetImageSize(rotation2);
    didRotate = true;
}

void WebCamManager::SetImageSize(engine::Vector2 size) {
    // The two sizes come from the window, so without one the image keeps its own.
    if (!parent) return;
    if (engine::RawImage* image = backgroundImage.Get())
        if (engine::RectTransform* rect = image->GetGameObject().GetRectTransform()) rect->SetSizeDelta(size);
}

void WebCamManager::OnDestroy() {
    // Paused before it is let go, because the raw image may still hold the texture and keep it
    // alive.
    if (webCamTexture) webCamTexture->Pause();
    webCamTexture.reset();
    camAvailable = false;
}
