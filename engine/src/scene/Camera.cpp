/*
 * Registers the camera's fields with the type registry and finds the main camera by its tag.
 */
#include "engine/scene/Camera.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

const ComponentRegistration<Camera> kCamera("Camera", [](TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
});

}  // namespace

// The first match in the order of FindObjectsOfType wins; the result is null when no active,
// enabled camera has the tag.
Camera* Camera::Main() {
    for (Camera* camera : FindObjectsOfType<Camera>())
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().Tag() == "MainCamera") return camera;
    return nullptr;
}

}  // namespace engine
