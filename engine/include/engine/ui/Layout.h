#pragma once
// Layout of lists built at run time. A layout group places its object's active children one
// after another: top to bottom (VerticalLayoutGroup) or left to right (HorizontalLayoutGroup),
// inside `padding`, `spacing` apart, the run and each child aligned in the free room by
// `childAlignment`. With childControlWidth / childControlHeight it also sizes them: across the
// run to the room inside the padding, along it to the child's preferred size. A
// ContentSizeFitter sizes its own object to its preferred size along the axes it fits: for an
// object with a layout group the room its children take (padding included), for a Text the room
// the text takes (its height wrapped at its width). So a list's content grows with its items and
// a ScrollRect scrolls exactly to its last one. Fitted to its min size instead, an object with a
// layout group takes the least room its children need: those the group sizes at their own
// minimum (a text none, a nested group its children's), the others at their present size.
//
// Preferred sizes are in reference units. Children are placed by their top-left corner
// (anchored there; their pivots stay). Layout runs each frame after the animations and before
// LateUpdate (so a ScrollRect clamps against the new size), deepest objects first; LayOutNow
// does it at once for code that needs the sizes in the same frame. Registered as
// "VerticalLayoutGroup" and "HorizontalLayoutGroup" (fields "padding" [left, right, top,
// bottom], "spacing", "childAlignment", "childControlWidth", "childControlHeight") and
// "ContentSizeFitter" (fields "horizontalFit", "verticalFit": 0 unconstrained, 1 min size, 2
// preferred size). Main thread only.
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <functional>

namespace engine {

class GameObject;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    // Places (and, where controlled, sizes) the active children.
    void Arrange();
    // The room the active children take along both axes, padding included.
    Vector2 ContentSize() const;
    // The least room they need: the children the group sizes at their minimum (MinSize).
    Vector2 MinContentSize() const;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 Measure(const std::function<Vector2(const GameObject&)>& childSize) const;
    bool vertical_;
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class ContentSizeFitter final : public Component {
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the object to its min or preferred size along the fitted axes.
    void Fit();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The object's preferred size: its layout group's content, else its Text's room (wrapped at
// its current width), else its rectangle's size.
Vector2 PreferredSize(const GameObject& object);

// The least room the object needs: its layout group's minimum content, none for a Text, else
// its rectangle's size.
Vector2 MinSize(const GameObject& object);

// Lays out the groups and fitters of `root` and its descendants now, deepest first.
void LayOutNow(GameObject& root);

}  // namespace engine
