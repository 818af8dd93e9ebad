#pragma once
// Position, rotation and scale of a game object relative to its parent. Every game object has
// exactly one (a RectTransform for UI objects); it cannot be removed. World values compose the
// parents' translation, rotation and scale (no shear). Main thread only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
public:
    // Position in the parent's space (for a RectTransform: derived from its anchored layout).
    virtual Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    // Each angle in [0, 360).
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    // Product of the scales up the chain.
    Vector3 LossyScale() const;

    // Turns by `degrees` (z, then x, then y) about the object's own axes or the world's.
    void Rotate(Vector3 degrees, Space relativeTo = Space::Self);

    // From this object's space to world space and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // The parent's transform, or nullptr for a root.
    Transform* Parent() const;

private:
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
