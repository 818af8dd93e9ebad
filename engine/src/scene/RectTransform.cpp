/*
 * Computes a rectangle from anchors, which are fractions of the parent's rectangle, plus a size
 * delta and an anchored position. Nothing derived is stored: each query asks the parent for its
 * rectangle, which in turn asks its own parent, so changes higher up show at once.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

}  // namespace

// Moves the minimum edges and leaves the maximum edges in place. With pivot.x 0.25 and a change of
// 8, the width drops by 8 and the position rises by 6.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 change = value - OffsetMin();
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2::Scale(change, Vector2{1, 1} - pivot_);
}

// The mirror case: with pivot.x 0.25 and a change of 8, the width grows by 8 and the position
// rises by 2, so the minimum edge stays.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 change = value - OffsetMax();
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::Scale(change, pivot_);
}

Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    RectTransform* parentRect = parent ? parent->GetRectTransform() : nullptr;
    return parentRect ? parentRect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const { return GetRect(ParentRect()); }

Rect RectTransform::GetRect(const Rect& parentRect) const {
    // Anchors 0 and 1 in a parent 200 wide with a size delta of -20 give a width of 180; with
    // pivot 0.5 the rectangle starts at x = -90, because the pivot is the origin.
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentRect.Size()) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const {
    Rect parent = ParentRect();
    Vector2 min = parent.Min() + Vector2::Scale(anchorMin_, parent.Size()) + OffsetMin();
    Vector2 max = parent.Min() + Vector2::Scale(anchorMax_, parent.Size()) + OffsetMax();
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

Vector3 RectTransform::LocalPosition() const { return LocalPosition(ParentRect()); }

Vector3 RectTransform::LocalPosition(const Rect& parent) const {
    // The reference point lies between the anchors at the pivot's fraction. Anchors 0.2 and 0.6
    // with pivot 0.5 give 0.4, which is -20 in a parent from -100 to 100.
    Vector2 reference = parent.Min() + Vector2::Scale(Lerp(anchorMin_, anchorMax_, pivot_), parent.Size());
    Vector2 position = reference + anchoredPosition_;
    return {position.x, position.y, z_};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    Vector3 current = LocalPosition();
    // Shifts by the difference only, so anchors and size stay as they are.
    anchoredPosition_ += Vector2{position.x - current.x, position.y - current.y};
    z_ = position.z;
}

}  // namespace engine
