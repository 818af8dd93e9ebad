#pragma once
// The transform of a UI object: a rectangle laid out in its parent's rectangle.
//
// The anchors (fractions of the parent's rectangle, minimum and maximum corner) give a
// reference area in the parent. sizeDelta is how much larger the rectangle is than that area;
// anchoredPosition is where the pivot sits relative to the anchors' reference point (the point
// within the area at the pivot's fractions). offsetMin and offsetMax are the same layout seen as
// the distances of the rectangle's corners from the anchor corners. A parent without a
// RectTransform counts as an empty rectangle at its origin, so a root's rectangle is its
// sizeDelta around its anchoredPosition.
//
//   rectangle size    = (anchorMax - anchorMin) * parentSize + sizeDelta
//   local position    = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition
//   offsetMin         = anchoredPosition - sizeDelta * pivot
//   offsetMax         = anchoredPosition + sizeDelta * (1 - pivot)
#include "engine/scene/Transform.h"

namespace engine {

class RectTransform final : public Transform {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 value) { pivot_ = value; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }

    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    // Moves the minimum corner, keeping the maximum corner where it is.
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_); }
    // Moves the maximum corner, keeping the minimum corner where it is.
    void SetOffsetMax(Vector2 value);

    // The rectangle in this object's own space (the pivot at the origin).
    Rect GetRect() const;
    // The rectangle in the parent's space.
    Rect RectInParent() const;
    // GetRect and LocalPosition given the parent's rectangle (an empty one for a parent without
    // a RectTransform), for walks down a tree that already know it.
    Rect GetRect(const Rect& parentRect) const;
    Vector3 LocalPosition(const Rect& parentRect) const;

    Vector3 LocalPosition() const override;
    // Sets anchoredPosition (x, y) so the pivot lands at `position`, and keeps z.
    void SetLocalPosition(Vector3 position) override;

private:
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    float z_ = 0;
};

}  // namespace engine
