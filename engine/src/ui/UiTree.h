#pragma once
// Walks the UI trees of the canvas layers (see Canvas.h) in drawing order: each layer's active
// objects, parents before children and children in order (a canvas that is a layer of its own
// is left to its own turn), with their placements and the product of the enabled CanvasGroups'
// alphas from the canvas down. Main thread only.
#include "UiGeometry.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

struct UiNode {
    GameObject& object;
    const Placement& placement;
    float alpha;
};

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    // Answers whether to visit the object at all (before its groups' alphas are looked up); a
    // visitor that skips it skips its children too.
    virtual bool Reaches(const GameObject& object, const Placement& placement) {
        (void)object, (void)placement;
        return true;
    }
    // Answers whether to walk the object's children.
    virtual bool Enter(const UiNode& node) = 0;
    // After the children of an object that Enter let in.
    virtual void Leave(const UiNode& node) { (void)node; }
};

void WalkUi(UiVisitor& visitor);

// Whether the rectangle of the object or of one of its active descendants overlaps `clip`
// (screen space) on the screen.
bool SubtreeOverlaps(const GameObject& object, const Placement& placement, const Rect& clip);

// The object has an enabled RectMask.
bool MasksChildren(const GameObject& object);

}  // namespace engine::detail
