#pragma once
// A camera of the 3D scene: it looks along its object's +z axis with a vertical field of view;
// what it sees is drawn under the UI. Registered as "Camera" (fields "fieldOfView", "nearClip",
// "farClip", "backgroundColor", "depth"); main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // cameras draw in ascending depth

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* Main();
};

}  // namespace engine
