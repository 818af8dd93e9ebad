#pragma once
// The 3D scene as the main camera sees it, appended to a draw list under the UI: the camera's
// background colour over the whole screen, then every active SpriteRenderer as a textured
// quad in true perspective (its vertices carry their inverse depth, so the texture follows the
// perspective across each triangle), lower sortingOrder first, equal ones far to near. The
// order comes first because a character's parts lie in one plane: a turned camera sees them at
// slightly different depths, which must not reorder them. Main thread only.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ReferenceLayout.h"

namespace engine {

class Camera;

// How a camera maps the scene to the screen. View space: x right, y up, z the distance in front
// of the camera along its view (the camera looks along its object's +z axis).
class ScenePerspective {
public:
    ScenePerspective(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip, float farClip,
                     Vector2 screen = CurrentReferenceLayout());
    // The camera's world position and rotation and its own settings.
    explicit ScenePerspective(const Camera& camera, Vector2 screen = CurrentReferenceLayout());

    Vector3 ToView(Vector3 world) const;
    // The screen pixel (origin top-left, y down) of a view-space point in front of the camera
    // (z > 0); the vertical field of view spans the screen's height.
    Vector2 ToScreen(Vector3 view) const;
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }

private:
    Vector3 position_;
    Quaternion inverseRotation_;
    float focal_;  // 1 / tan(fieldOfView / 2)
    float nearClip_, farClip_;
    Vector2 screen_;
};

// Appends what Camera::Main() sees; nothing without a main camera. The part of a quad closer
// than the near clip is cut off; a quad wholly beyond the far clip is left out.
void DrawScene(DrawList& list);

}  // namespace engine
