/*
 * Sizes and places UI children in rows or columns and fits objects to their content. Groups and
 * fitters register while enabled, and a per-engine system lays out their objects in the Animation
 * phase; LayOutNow runs the same pass at once for one subtree. Arrange and Fit ask PreferredSize
 * or MinSize how much room an object wants, and those ask the object's group or text in turn.
 * Results are written to the RectTransforms, which later measurements read back, so the order of
 * the steps matters.
 */
#include "engine/ui/Layout.h"

#include "core/PerEngineSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {
namespace {

// Takes the sides in the order left, right, top, bottom as padding declares them, and leaves the
// group's padding unchanged when the conversion fails.
bool ReadPadding(LayoutGroup& group, const FieldValue& value, std::string& error) {
    Vector4 sides;
    if (!FieldConverter<Vector4>::From(value, sides, error)) return false;
    group.padding = {sides.x, sides.y, sides.z, sides.w};
    return true;
}

template <class Group>
void DescribeGroup(TypeBuilder<Group>& type) {
    type.FieldSetter("padding", [](Group& group, const FieldValue& value, std::string& error) { return ReadPadding(group, value, error); })
        .Field("spacing", &Group::spacing)
        .Field("childAlignment", &Group::childAlignment)
        .Field("childControlWidth", &Group::childControlWidth)
        .Field("childControlHeight", &Group::childControlHeight);
}

const ComponentRegistration<VerticalLayoutGroup> kVertical("VerticalLayoutGroup", DescribeGroup<VerticalLayoutGroup>);
const ComponentRegistration<HorizontalLayoutGroup> kHorizontal("HorizontalLayoutGroup", DescribeGroup<HorizontalLayoutGroup>);
const ComponentRegistration<ContentSizeFitter> kFitter("ContentSizeFitter", [](TypeBuilder<ContentSizeFitter>& type) {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
});

// Counts the ancestors, so an object without a parent has depth 0.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* step = object.Parent(); step; step = step->Parent()) ++depth;
    return depth;
}

// Lays out the objects, deepest first (a parent sizes to children already laid out).
void LayOut(std::vector<GameObject*> objects) {
    // An object with a group and a fitter comes once.
    std::vector<GameObject*> unique;
    for (GameObject* object : objects)
        if (std::find(unique.begin(), unique.end(), object) == unique.end()) unique.push_back(object);
    objects = std::move(unique);
    // Depth is compared in descending order; the stable sort keeps objects of equal depth in the
    // order they were gathered.
    std::stable_sort(objects.begin(), objects.end(), [](const GameObject* a, const GameObject* b) { return Depth(*a) > Depth(*b); });
    for (GameObject* object : objects) {
        auto* group = object->GetComponent<LayoutGroup>();
        auto* fitter = object->GetComponent<ContentSizeFitter>();
        // Checked here because LayOutNow gathers components without testing whether they are
        // enabled.
        if (group && !group->IsActiveAndEnabled()) group = nullptr;
        if (fitter && !fitter->IsActiveAndEnabled()) fitter = nullptr;
        // Sized children first, then the object around them, then the children placed (aligned)
        // in the object's final size.
        if (group) group->Arrange();
        if (fitter) fitter->Fit();
        if (group && fitter) group->Arrange();
    }
}

// The engine's enabled groups and fitters, laid out once a frame.
class LayoutSystem {
public:
    void Add(Component& component) {
        // Removing first keeps a component to one entry however often it is added.
        Remove(component);
        components_.emplace_back(component);
    }
    void Remove(const Component& component) {
        // Entries whose component is gone are dropped along the way.
        std::erase_if(components_, [&](const Handle<Component>& entry) { return !entry || entry.Get() == &component; });
    }
    void Step() {
        std::vector<GameObject*> objects;
        for (const Handle<Component>& entry : components_)
            if (Component* component = entry.Get()) objects.push_back(&component->GetGameObject());
        // The pass works on its own list of objects, so it does not iterate components_ while it
        // changes rectangles.
        LayOut(std::move(objects));
    }

private:
    std::vector<Handle<Component>> components_;
};

detail::PerEngineSystem<LayoutSystem> systems;

void Register(Component& component) {
    // The step is handed over along with the request for the system; the component is then added
    // to the system of the current engine.
    systems.ForCurrentEngine(FramePhase::Animation, [](LayoutSystem& system) { system.Step(); })->Add(component);
}

void Unregister(const Component& component) {
    if (LayoutSystem* system = systems.Existing()) system->Remove(component);
}

std::vector<GameObject*> ActiveChildren(const GameObject& object) {
    std::vector<GameObject*> children;
    for (GameObject* child : object.Children())
        if (child->ActiveSelf() && child->GetRectTransform()) children.push_back(child);
    return children;
}

// Where along free room `free` an alignment puts things: 0 at the start, 0.5 centred, 1 at the end.
float Share(int position) { return position == 0 ? 0.0f : position == 1 ? 0.5f : 1.0f; }

// Sets the size of a rectangle along one axis (0 x, 1 y), whatever its anchors.
void SetSize(GameObject& object, int axis, float size) {
    RectTransform& rect = *object.GetRectTransform();
    const RectTransform* parentRect = object.Parent() ? object.Parent()->GetRectTransform() : nullptr;
    const Rect parent = parentRect ? parentRect->GetRect() : Rect{};
    // The part of the size that comes from the anchors, which SizeDelta adds to. With anchors at 0
    // and 1 in a parent 200 wide, the stretch is 200, so a size of 150 needs a delta of -50.
    // Without a parent rectangle it is 0.
    const float stretch = axis == 0 ? (rect.AnchorMax().x - rect.AnchorMin().x) * parent.width
                                    : (rect.AnchorMax().y - rect.AnchorMin().y) * parent.height;
    Vector2 delta = rect.SizeDelta();
    (axis == 0 ? delta.x : delta.y) = std::max(size, 0.0f) - stretch;
    rect.SetSizeDelta(delta);
}

}  // namespace

void LayoutGroup::OnEnable() { Register(*this); }
void LayoutGroup::OnDisable() { Unregister(*this); }
void ContentSizeFitter::OnEnable() { Register(*this); }
void ContentSizeFitter::OnDisable() { Unregister(*this); }

// Sums the child sizes along the run and takes the largest across it, then adds spacing and
// padding. The callback decides which size of a child counts.
Vector2 LayoutGroup::Measure(const std::function<Vector2(const GameObject&)>& childSize) const {
    float along = 0, across = 0;
    const std::vector<GameObject*> children = ActiveChildren(GetGameObject());
    for (const GameObject* child : children) {
        const Vector2 size = childSize(*child);
        along += vertical_ ? size.y : size.x;
        across = std::max(across, vertical_ ? size.x : size.y);
    }
    // Spacing goes only between children: three of height 20 with a spacing of 5 make 60 + 10 =
    // 70.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    const float horizontalPadding = padding.left + padding.right, verticalPadding = padding.top + padding.bottom;
    return vertical_ ? Vector2{across + horizontalPadding, along + verticalPadding}
                     : Vector2{along + horizontalPadding, across + verticalPadding};
}

// Uses the sizes the children have now, without asking what they want, so it is right only once
// they have been sized.
Vector2 LayoutGroup::ContentSize() const {
    return Measure([](const GameObject& child) { return child.GetRectTransform()->GetRect().Size(); });
}

Vector2 LayoutGroup::MinContentSize() const {
    return Measure([this](const GameObject& child) {
        // A child the group does not size keeps the size it has; one it sizes may shrink to its minimum.
        const Vector2 size = child.GetRectTransform()->GetRect().Size();
        // MinSize calls back into MinContentSize for a child with an enabled group, so nested
        // groups are measured down the tree.
        const Vector2 least = MinSize(child);
        return Vector2{childControlWidth ? least.x : size.x, childControlHeight ? least.y : size.y};
    });
}

// Sizes the children the group controls, measures the result, then places each one from the
// top-left corner. The group's own size is only read here; changing it is left to a fitter or a
// parent.
void LayoutGroup::Arrange() {
    RectTransform* own = GetGameObject().GetRectTransform();
    if (!own) return;
    const Rect rect = own->GetRect();
    // Padding larger than the rectangle makes this negative; SetSize then clamps the child's size
    // to 0.
    const Vector2 inner{rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};
    const std::vector<GameObject*> children = ActiveChildren(GetGameObject());
    const int alongAxis = vertical_ ? 1 : 0, acrossAxis = 1 - alongAxis;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    // An object fitted to its minimum along the run has just the room for its children's minimums.
    const auto* fitter = GetGameObject().GetComponent<ContentSizeFitter>();
    const bool atMinimum = fitter && fitter->IsActiveAndEnabled() &&
                           (vertical_ ? fitter->verticalFit : fitter->horizontalFit) == ContentSizeFitter::FitMode::MinSize;
    // Sizes first: across the run to the room inside, then along it to what each child asks.
    for (GameObject* child : children) {
        if (controlAcross) {
            SetSize(*child, acrossAxis, vertical_ ? inner.x : inner.y);
            // The new size across the run can change what the child's content needs, such as the
            // height of a wrapped text, so its fitter runs before the size along the run is read.
            if (auto* fitter = child->GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) fitter->Fit();
        }
        if (controlAlong) {
            const Vector2 wanted = atMinimum ? MinSize(*child) : PreferredSize(*child);
            SetSize(*child, alongAxis, vertical_ ? wanted.y : wanted.x);
        }
    }
    // Measured after the loop above so that it includes the sizes just set.
    const Vector2 content = ContentSize();
    // Alignments count three to a row, left to right and then down: value 5 gives column 2 and row
    // 1, the right edge at middle height.
    const int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    // The run as a whole within the room (left-right for a horizontal group, top-bottom for a vertical one).
    const float runStart = vertical_ ? (rect.height - content.y) * Share(row) : (rect.width - content.x) * Share(column);
    // Content longer than the room would give a negative start; the clamp makes it begin at the
    // padding and overflow at the far end.
    float along = (vertical_ ? padding.top : padding.left) + std::max(runStart, 0.0f);
    for (GameObject* child : children) {
        RectTransform& childRect = *child->GetRectTransform();
        // Read before the anchors change, since moving them alters the size of a stretched child.
        // Once both anchors coincide, this size can be written as the delta unchanged.
        const Vector2 size = childRect.GetRect().Size();
        // Each child across the run.
        const float across = vertical_ ? padding.left + (inner.x - size.x) * Share(column) : padding.top + (inner.y - size.y) * Share(row);
        const float x = vertical_ ? across : along, y = vertical_ ? along : across;  // from the top-left corner, y down
        childRect.SetAnchorMin({0, 1});
        childRect.SetAnchorMax({0, 1});
        childRect.SetSizeDelta(size);
        const Vector2 pivot = childRect.Pivot();
        // Turns a top-left position with y down into a pivot position with y up. A 100 by 40 child
        // at x 10, y 20 with a centred pivot gets (60, -40).
        childRect.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
        along += (vertical_ ? size.y : size.x) + spacing;
    }
}

void ContentSizeFitter::Fit() {
    GameObject& object = GetGameObject();
    if (!object.GetRectTransform()) return;
    // Measures on each call, not once up front, so the height below sees the new width.
    const auto fitted = [&object](FitMode mode) { return mode == FitMode::MinSize ? MinSize(object) : PreferredSize(object); };
    if (horizontalFit != FitMode::Unconstrained) SetSize(object, 0, fitted(horizontalFit).x);
    // The height follows the width just set (a text wraps at it).
    if (verticalFit != FitMode::Unconstrained) SetSize(object, 1, fitted(verticalFit).y);
}

// An enabled group answers first, then an enabled text; any other object wants the size it already
// has.
Vector2 PreferredSize(const GameObject& object) {
    if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) return group->ContentSize();
    const RectTransform* rect = object.GetRectTransform();
    const Rect own = rect ? rect->GetRect() : Rect{};
    if (const auto* text = object.GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
        const auto* fitter = object.GetComponent<ContentSizeFitter>();
        const bool fitsWidth = fitter && fitter->horizontalFit != ContentSizeFitter::FitMode::Unconstrained;
        const float width = fitsWidth ? text->PreferredWidth() : own.width;
        // The height is measured at the width returned with it, so the two belong together for a
        // wrapped text.
        return {width, text->PreferredHeight(width)};
    }
    return own.Size();
}

Vector2 MinSize(const GameObject& object) {
    if (const auto* group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) return group->MinContentSize();
    // A text wraps and clips, so it asks for no room of its own.
    if (const auto* text = object.GetComponent<Text>(); text && text->IsActiveAndEnabled()) return {0, 0};
    const RectTransform* rect = object.GetRectTransform();
    return rect ? rect->GetRect().Size() : Vector2{};
}

// Lays out a subtree immediately, without waiting for the frame's step. An object found through
// both its group and its fitter is still handled once, because LayOut removes repeats.
void LayOutNow(GameObject& root) {
    std::vector<GameObject*> objects;
    for (LayoutGroup* group : root.GetComponentsInChildren<LayoutGroup>()) objects.push_back(&group->GetGameObject());
    for (ContentSizeFitter* fitter : root.GetComponentsInChildren<ContentSizeFitter>()) objects.push_back(&fitter->GetGameObject());
    LayOut(std::move(objects));
}

}  // namespace engine
