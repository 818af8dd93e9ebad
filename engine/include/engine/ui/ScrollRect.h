#pragma once
// A scroll view: dragging moves `content` (a UI object, usually a child of the viewport)
// along the enabled axes, clamped so that the content covers the viewport (content smaller than
// the viewport stays where its pivot puts it). On release it glides on with the drag's speed,
// slowing down, when `inertia` is set. It takes only drags along an axis it scrolls, so a
// vertical list inside a horizontal one passes the sideways drags up. Registered as
// "ScrollRect" (fields "content", "viewport", "horizontal", "vertical", "inertia",
// "decelerationRate"); main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PointerEvents.h"

#include <optional>

namespace engine {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDragFilter {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the gliding speed left after a second

    // 0..1 along each axis: x 0 shows the content's left end, 1 its right end; y 0 its bottom,
    // 1 its top. 0 along an axis where the content fits in the viewport.
    Vector2 NormalizedPosition() const;
    // Moves the content there (and stops it gliding).
    void SetNormalizedPosition(Vector2 position);
    // How fast the content moves while dragged or gliding: its parent's units per second.
    Vector2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    bool AcceptsDrag(const PointerEventData& data) const override;

protected:
    void LateUpdate() override;
    // The nearest anchored position of the content at which it may stand.
    virtual Vector2 Clamp(Vector2 anchoredPosition) const;
    // Moves the content while no drag holds it: each frame after the velocity was measured.
    virtual void Settle(float deltaTime);

    // The viewport's rectangle (its bounds) in the space of the content's parent, where the
    // content's anchored position lives.
    Rect ViewInContentSpace() const;

private:
    RectTransform* ViewportRect() const;
    std::optional<Vector2> PointerInContentSpace(Vector2 screen) const;
    Vector2 AlongAxes(Vector2 movement) const;

    bool dragging_ = false;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
    Vector2 frameMovement_;
    Vector2 velocity_;
};

}  // namespace engine
