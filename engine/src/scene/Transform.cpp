/*
 * Converts positions, rotations and scales between an object's local space and the world. Only
 * local values are stored; world values are worked out by recursing through the parents on each
 * call, so the cost grows with depth. Setters take a world value, undo the parent's part and store
 * what is left.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Brings a product of rotations back to unit length, so rounding errors do not build up. Length
// zero gives the default quaternion instead of a division by zero.
Quaternion Normalized(Quaternion q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length == 0 ? Quaternion{} : Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

// An axis with scale 0 has lost its coordinate, so 0 is returned rather than infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

}  // namespace

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // The order is scale, rotate, move. With scale 2, no rotation and local position 5, the point
    // 3 becomes 11 in the parent.
    Vector3 inParent = LocalPosition() + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    // Undoes the steps in reverse, starting with the outermost ancestor. In the same example, 11 -
    // 5 = 6, and 6 / 2 gives 3 again.
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = localRotation_.Inverse() * (inParent - LocalPosition());
    return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
            SafeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    // The local position is already in the parent's space, so the object's own rotation and scale
    // play no part.
    return parent ? parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? Normalized(parent->Rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // Solves parent * local = rotation for the local part; the inverse has to stand on the left,
    // since quaternion products depend on order. A root stores the value as given.
    localRotation_ = parent ? Normalized(parent->Rotation().Inverse() * rotation) : rotation;
}

// Multiplies scales axis by axis, such as 2 and 3 to 6, and ignores rotations between the levels.
// It is therefore exact only where those do not tilt the axes.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::Rotate(Vector3 degrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(degrees);
    // A turn on the right acts about the object's own axes, and a turn on the left about the
    // world's.
    if (relativeTo == Space::Self) localRotation_ = Normalized(localRotation_ * turn);
    else SetRotation(Normalized(turn * Rotation()));
}

}  // namespace engine
