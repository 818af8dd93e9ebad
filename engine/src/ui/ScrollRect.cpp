/*
 * Moves a content rectangle under a viewport by drags, by gliding after a drag and by normalized
 * positions. Positions are compared in the space of the content's parent, where the content's
 * rectangle, the viewport's corners and the pointer can be set against each other. OnBeginDrag
 * records the starting points and OnDrag places the content from them. LateUpdate turns a dragged
 * frame's movement into a velocity, which Settle spends once the drag is over; both OnDrag and
 * Settle pass their result through Clamp.
 */
#include "engine/ui/ScrollRect.h"

#include "UiGeometry.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const ComponentRegistration<ScrollRect> kScrollRect("ScrollRect", [](TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
});

// Below this speed (units per second) gliding stops.
constexpr float kRestSpeed = 1;

detail::Placement ParentPlacement(const RectTransform& rect) {
    const GameObject* parent = rect.GetGameObject().Parent();
    return parent ? detail::PlaceObject(*parent) : detail::Placement{};
}

// How far a span [min, max] must move to cover [viewMin, viewMax]; a shorter span is first
// widened to the view's length around its pivot.
float Overshoot(float min, float max, float viewMin, float viewMax, float pivot) {
    // With the pivot at 0.5, a span of 0 to 50 in a view of 0 to 100 is widened to -25 to 75 and
    // must move by 25, which centres it at 25 to 75.
    const float missing = (viewMax - viewMin) - (max - min);
    if (missing > 0) {
        min -= missing * pivot;
        max += missing * (1 - pivot);
    }
    // The span is now at least as long as the view, so apart from rounding only one of its ends
    // can lie inside it.
    if (min > viewMin) return viewMin - min;
    if (max < viewMax) return viewMax - max;
    return 0;
}

// Content that fits its view has no range to scroll: it reports 0, and nothing is divided by zero.
float Fraction(float offset, float range) { return range > 0 ? std::clamp(offset / range, 0.0f, 1.0f) : 0.0f; }

}  // namespace

RectTransform* ScrollRect::ViewportRect() const {
    if (RectTransform* rect = viewport.Get()) return rect;
    return GetGameObject().GetRectTransform();
}

// A viewport turned against the content's parent becomes the upright box around its four corners.
Rect ScrollRect::ViewInContentSpace() const {
    const RectTransform* view = ViewportRect();
    const RectTransform* moved = content.Get();
    if (!view || !moved) return {};
    const detail::Placement viewPlacement = detail::PlaceObject(view->GetGameObject());
    const detail::Placement parent = ParentPlacement(*moved);
    const Rect& local = viewPlacement.rect;
    std::array<Vector2, 4> corners;
    const Vector2 points[4] = {local.Min(), {local.x + local.width, local.y}, local.Max(), {local.x, local.y + local.height}};
    for (int i = 0; i < 4; ++i)
        corners[i] = detail::WorldToLocal(parent.toWorld, viewPlacement.toWorld.Apply(points[i])).value_or(Vector2{});
    return detail::Bounds(corners);
}

// Measured in the parent's space because the content's own space moves with the drag and would
// shift the pointer's coordinates under it.
std::optional<Vector2> ScrollRect::PointerInContentSpace(Vector2 screen) const {
    const RectTransform* moved = content.Get();
    if (!moved) return std::nullopt;
    return detail::ScreenToLocal(ParentPlacement(*moved).toWorld, screen);
}

Vector2 ScrollRect::AlongAxes(Vector2 movement) const {
    return {horizontal ? movement.x : 0, vertical ? movement.y : 0};
}

// Tries the position without moving the content, by shifting its current rectangle. Content
// spanning 0 to 300 over a view of 0 to 100, asked to move by 20, would span 20 to 320 and is sent
// back by 20. Both axes are held, whichever of them may scroll.
Vector2 ScrollRect::Clamp(Vector2 anchoredPosition) const {
    const RectTransform* moved = content.Get();
    if (!moved) return anchoredPosition;
    const Rect view = ViewInContentSpace();
    const Vector2 shift = anchoredPosition - moved->AnchoredPosition();
    const Rect rect = moved->RectInParent();
    const Vector2 min = rect.Min() + shift, max = rect.Max() + shift;
    return anchoredPosition + Vector2{Overshoot(min.x, max.x, view.x, view.x + view.width, moved->Pivot().x),
                                      Overshoot(min.y, max.y, view.y, view.y + view.height, moved->Pivot().y)};
}

// 0 is the left or bottom end of the content and 1 the right or top end. Content from -50 to 250
// over a view of 0 to 100 gives 50 / 200 = 0.25.
Vector2 ScrollRect::NormalizedPosition() const {
    const RectTransform* moved = content.Get();
    if (!moved) return {};
    const Rect view = ViewInContentSpace();
    const Rect rect = moved->RectInParent();
    return {Fraction(view.x - rect.x, rect.width - view.width), Fraction(view.y - rect.y, rect.height - view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    StopMovement();
    const Rect view = ViewInContentSpace();
    const Rect rect = moved->RectInParent();
    Vector2 shift;
    // The inverse of NormalizedPosition. An axis on which the content fits the view keeps its
    // place.
    if (rect.width > view.width) shift.x = view.x - std::clamp(position.x, 0.0f, 1.0f) * (rect.width - view.width) - rect.x;
    if (rect.height > view.height)
        shift.y = view.y - std::clamp(position.y, 0.0f, 1.0f) * (rect.height - view.height) - rect.y;
    moved->SetAnchoredPosition(moved->AnchoredPosition() + shift);
}

// The larger part of the movement decides: a delta of (8, -3) needs horizontal. An even diagonal
// needs just one of the two axes.
bool ScrollRect::AcceptsDrag(const PointerEventData& data) const {
    if (!content) return false;
    const float across = std::abs(data.delta.x), up = std::abs(data.delta.y);
    if (across > up) return horizontal;
    if (up > across) return vertical;
    return horizontal || vertical;
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    const std::optional<Vector2> pointer = PointerInContentSpace(data.position);
    // Without a start point dragging_ isn't set here, and OnDrag does nothing while it is false.
    if (!pointer) return;
    dragging_ = true;
    dragStartPointer_ = *pointer;
    dragStartContent_ = content->AnchoredPosition();
    frameMovement_ = {};
    velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* moved = content.Get();
    if (!dragging_ || !moved) return;
    const std::optional<Vector2> pointer = PointerInContentSpace(data.position);
    if (!pointer) return;
    const Vector2 before = moved->AnchoredPosition();
    // Placed from the start of the drag, not from the last event: a pointer pulled 40 units past
    // an end must come back those 40 before the content moves again.
    const Vector2 after = Clamp(dragStartContent_ + AlongAxes(*pointer - dragStartPointer_));
    // Sums the frame's events, after clamping, so pushing against an end builds up no velocity.
    frameMovement_ += after - before;
    moved->SetAnchoredPosition(after);
}

// velocity_ stays as the last LateUpdate of the drag left it, and the glide starts from there.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    const float deltaTime = Time::UnscaledDeltaTime();
    if (dragging_) {
        // 12 units in 0.02 seconds make 600 units per second. A pointer held still for a frame
        // makes it zero, so letting go then starts no glide.
        if (deltaTime > 0) velocity_ = frameMovement_ / deltaTime;
        frameMovement_ = {};
        return;
    }
    Settle(deltaTime);
}

// Runs in each frame without a drag, even at rest, so the content is also brought back after its
// size or the view's has changed.
void ScrollRect::Settle(float deltaTime) {
    RectTransform* moved = content.Get();
    if (!moved) return;
    Vector2 position = moved->AnchoredPosition();
    if (!inertia) velocity_ = {};
    if (velocity_ != Vector2{} && deltaTime > 0) {
        // The rate is the share of the speed left after one second, whatever the frame rate: at
        // 0.01, half a second turns 1000 units per second into 100.
        velocity_ = velocity_ * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaTime);
        if (std::sqrt(velocity_.x * velocity_.x + velocity_.y * velocity_.y) < kRestSpeed) velocity_ = {};
        position += AlongAxes(velocity_ * deltaTime);
    }
    const Vector2 clamped = Clamp(position);
    // Gliding stops at an end.
    if (clamped.x != position.x) velocity_.x = 0;
    if (clamped.y != position.y) velocity_.y = 0;
    if (clamped != moved->AnchoredPosition()) moved->SetAnchoredPosition(clamped);
}

}  // namespace engine
