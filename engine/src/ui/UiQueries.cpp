/*
 * Answers where UI objects are and which one lies under a point, either by walking the layers with
 * a visitor or by placing a single object from its root. The visitors rely on the walk's drawing
 * order, and placements are worked out afresh on each call. Tap turns such an answer back into
 * input by feeding a press and a release at an object's centre.
 */
#include "engine/ui/UiQueries.h"

#include "UiTree.h"
#include "engine/core/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {
namespace {

bool TakesPointers(const GameObject& object) {
    for (const Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->Enabled() && graphic->raycastTarget) return true;
    return false;
}

class Raycaster final : public detail::UiVisitor {
public:
    explicit Raycaster(Vector2 point) : point_(point) {}

    bool Enter(const detail::UiNode& node) override {
        const bool target = TakesPointers(node.object);
        const bool mask = detail::MasksChildren(node.object);
        if (!target && !mask) return true;
        // Tested in the object's own plane, so a turned rectangle is hit by its true shape and not
        // by its bounds. A plane seen edge-on yields no point and counts as outside.
        const std::optional<Vector2> local = detail::ScreenToLocal(node.placement.toWorld, point_);
        const bool inside = local && node.placement.rect.Contains(*local);
        // Returning false keeps the walk out of the children, so nothing under a mask can be hit
        // outside its rectangle.
        if (mask && !inside) return false;
        // Drawn later means on top: the last hit wins.
        if (target && inside) hit_ = &node.object;
        return true;
    }

    GameObject* Hit() const { return hit_; }

private:
    Vector2 point_;
    GameObject* hit_ = nullptr;
};

// Collects every object with the part of it that the masks above it and the screen let through.
class DrawnCollector final : public detail::UiVisitor {
public:
    bool Enter(const detail::UiNode& node) override {
        const Rect rect = detail::Bounds(detail::ScreenCorners(node.placement.toWorld, node.placement.rect));
        // The top clip is still that of the masks above; the object's own mask is pushed
        // afterwards and narrows only its children.
        objects_.push_back({&node.object, rect, Intersect(rect, clips_.back()), node.alpha});
        if (detail::MasksChildren(node.object)) clips_.push_back(Intersect(rect, clips_.back()));
        return true;
    }
    void Leave(const detail::UiNode& node) override {
        // Enter returns true for each object, so Leave follows each Enter and the pops match the
        // pushes, provided no mask is switched during the walk.
        if (detail::MasksChildren(node.object)) clips_.pop_back();
    }

    std::vector<DrawnUiObject> Take() { return std::move(objects_); }

private:
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
        const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
        // Each axis is clamped by itself: (0, 0, 10, 10) and (20, 0, 5, 5) give width 0 but height
        // 5.
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }

    // The screen stays at the bottom of the stack, so back() is valid even with no mask open.
    std::vector<Rect> clips_{Rect{0, 0, CurrentReferenceLayout().x, CurrentReferenceLayout().y}};
    std::vector<DrawnUiObject> objects_;
};

}  // namespace

std::vector<DrawnUiObject> UiObjectsInDrawingOrder() {
    DrawnCollector collector;
    detail::WalkUi(collector);
    return collector.Take();
}

std::array<Vector2, 4> ScreenCorners(const GameObject& object) {
    const detail::Placement placement = detail::PlaceObject(object);
    return detail::ScreenCorners(placement.toWorld, placement.rect);
}

Rect ScreenRect(const GameObject& object) { return detail::Bounds(ScreenCorners(object)); }

GameObject* RaycastUi(Vector2 screenPosition) {
    Raycaster raycaster(screenPosition);
    detail::WalkUi(raycaster);
    return raycaster.Hit();
}

void Tap(InputFeed& input, const GameObject& object, int pointerId) {
    const std::array<Vector2, 4> corners = ScreenCorners(object);
    // An affine map keeps the centre at the mean of the corners, so this holds for turned and
    // scaled objects too. Only the position is fed, so an object drawn on top there can take the
    // press instead.
    const Vector2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    input.PointerDown(pointerId, centre);
    input.PointerUp(pointerId, centre);
}

}  // namespace engine
