/*
 * Drives a visitor through the canvas layers in the order UiSystem gives. Placement and alpha are
 * handed down the recursion, so a child is placed from its parent's result and not from the root
 * again. For each object the visitor is asked Reaches, then Enter, and gets Leave after the
 * children.
 */
#include "UiTree.h"

#include "UiSystem.h"
#include "engine/anim/CanvasGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"

namespace engine::detail {
namespace {

float GroupAlpha(const GameObject& object) {
    float alpha = 1;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
        if (group->Enabled()) alpha *= group->Alpha();
    return alpha;
}

// A nested canvas that overrides the sorting is walked in its own turn, not with its parent.
bool IsLayerOfItsOwn(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->Enabled() && canvas->overrideSorting;
}

void Walk(UiVisitor& visitor, GameObject& object, const Placement& placement, float parentAlpha) {
    if (!visitor.Reaches(object, placement)) return;
    const UiNode node{object, placement, parentAlpha * GroupAlpha(object)};
    // A refused object gets no Leave, so a visitor must push state in Enter only when it returns
    // true.
    if (!visitor.Enter(node)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.GetChild(i);
        // The child's placement is a temporary that lives until this call returns, so a visitor
        // must not keep the node or its placement.
        if (child->ActiveSelf() && !IsLayerOfItsOwn(*child)) Walk(visitor, *child, PlaceChild(placement, *child), node.alpha);
    }
    visitor.Leave(node);
}

}  // namespace

void WalkUi(UiVisitor& visitor) {
    UiSystem* system = UiSystem::Existing();
    if (!system) return;
    for (Canvas* canvas : system->Layers()) {
        GameObject& root = canvas->GetGameObject();
        // The groups above a canvas count too.
        float alpha = 1;
        // Starts at the parent because Walk multiplies in the root's own groups; starting at the
        // root would count them twice.
        for (const GameObject* above = root.Parent(); above; above = above->Parent()) alpha *= GroupAlpha(*above);
        Walk(visitor, root, PlaceObject(root), alpha);
    }
}

bool SubtreeOverlaps(const GameObject& object, const Placement& placement, const Rect& clip) {
    if (Overlaps(Bounds(ScreenCorners(placement.toWorld, placement.rect)), clip)) return true;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject* child = object.GetChild(i);
        // Children may stick out of the object, so the search goes on below it. Nested canvases
        // that are layers of their own count here too, so true doesn't promise that this walk
        // draws something.
        if (child->ActiveSelf() && SubtreeOverlaps(*child, PlaceChild(placement, *child), clip)) return true;
    }
    return false;
}

bool MasksChildren(const GameObject& object) {
    const RectMask* mask = object.GetComponent<RectMask>();
    return mask && mask->Enabled();
}

}  // namespace engine::detail
