/*
 * Answers where an object is on the screen and which object lies under a screen point. RaycastUi
 * sends a Raycaster through WalkUi in drawing order, so the hit it ends with is the topmost. Tap
 * goes the other way and turns an object into a press and release at its centre.
 */
#include "engine/ui/UiQueries.h"

#include "UiTree.h"
#include "engine/core/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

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
        // Spares the inverse mapping for objects that can neither be hit nor cut off their
        // children.
        if (!target && !mask) return true;
        const std::optional<Vector2> local = detail::ScreenToLocal(node.placement.toWorld, point_);
        // A plane seen edge-on has no local point and counts as missed.
        const bool inside = local && node.placement.rect.Contains(*local);
        // Outside a mask its children can't be hit, even where their rectangles reach past it.
        if (mask && !inside) return false;
        // Drawn later means on top: the last hit wins.
        if (target && inside) hit_ = &node.object;
        return true;
    }

    // Null when the point lies over no target.
    GameObject* Hit() const { return hit_; }

private:
    Vector2 point_;
    GameObject* hit_ = nullptr;
};

}  // namespace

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
    // The mean of the corners is the centre for turned rectangles too: (0, 0), (100, 0), (100, 40)
    // and (0, 40) give (50, 20).
    const Vector2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    input.PointerDown(pointerId, centre);
    input.PointerUp(pointerId, centre);
}

}  // namespace engine
