#include "engine/ui/UiPass.h"

#include "DrawGraphics.h"
#include "UiTree.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawnGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {
namespace {

const ComponentRegistration<RectMask> kRectMask("RectMask");

class Drawer final : public detail::UiVisitor {
public:
    explicit Drawer(DrawList& list) : list_(list) {
        const Vector2 layout = CurrentReferenceLayout();
        clips_.push_back({0, 0, layout.x, layout.y});
    }

    // A graphic is drawn only where its object's rectangle (or a part of it) meets the clip, so
    // a subtree none of whose rectangles meets it draws nothing: the items of a masked list
    // scrolled out of view are passed over without looking at their components. A child that
    // sticks out of its parent keeps the parent's subtree in.
    bool Reaches(const GameObject& object, const detail::Placement& placement) override {
        return detail::SubtreeOverlaps(object, placement, clips_.back());
    }

    bool Enter(const detail::UiNode& node) override {
        for (const Graphic* graphic : node.object.GetComponents<Graphic>()) {
            if (!graphic->Enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(graphic))
                detail::DrawImage(list_, *image, node, clips_.back());
            else if (const auto* raw = dynamic_cast<const RawImage*>(graphic))
                detail::DrawRawImage(list_, *raw, node, clips_.back());
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
                detail::DrawTextGraphic(list_, *text, node, clips_.back());
            else if (const auto* drawn = dynamic_cast<const DrawnGraphic*>(graphic))
                drawn->AppendDrawing(
                    list_, detail::Bounds(detail::ScreenCorners(node.placement.toWorld, node.placement.rect)), clips_.back());
        }
        const bool masks = detail::MasksChildren(node.object);
        if (masks) {
            const Rect clip = detail::Bounds(detail::ScreenCorners(node.placement.toWorld, node.placement.rect));
            const Rect open = detail::Intersect(clips_.back(), clip);
            // Nothing below a mask that shows nothing can be seen.
            if (open.width <= 0 || open.height <= 0) return false;
            list_.PushClip(clip);
            clips_.push_back(open);
        }
        masked_.push_back(masks);
        return true;
    }

    void Leave(const detail::UiNode&) override {
        // Looked up once per object, on entering.
        const bool masks = masked_.back();
        masked_.pop_back();
        if (!masks) return;
        list_.PopClip();
        clips_.pop_back();
    }

private:
    DrawList& list_;
    std::vector<Rect> clips_;  // the screen, then each open mask's clip intersected with those before
    std::vector<bool> masked_;  // of each object entered and not yet left: whether it pushed a clip
};

}  // namespace

void DrawUi(DrawList& list) {
    Drawer drawer(list);
    detail::WalkUi(drawer);
}

}  // namespace engine
