#pragma once
// The root of a UI tree. A canvas's object (a UI object, TransformKind::Rect) is laid out over
// the reference layout of the screen (engine/render/ReferenceLayout.h): (0, 0) to (800, H) in
// UI world space, origin bottom-left, y up, H following the screen's aspect (1280 on 800 x 1280,
// 1777.8 on 1080 x 2400); the screen's y is H - y. It is laid out when it wakes, each time it
// is enabled and when the screen's aspect changes (before the frame's input). The UI pass draws
// the trees of the enabled canvases on active objects, lower sortingOrder first, equal ones in
// the order the canvases were created; pointers reach the topmost. A canvas inside another
// canvas's tree is drawn as part of that tree, unless it overrides the sorting: then it is a
// layer of its own among the root canvases, by its sortingOrder, placed where its parents put
// it and faded by the CanvasGroups above it (the RectMasks above it do not clip it). Popups and
// pages do that, so that they draw above every screen and in the order they opened, wherever
// they are placed. Registered as "Canvas" (fields "sortingOrder", "overrideSorting"); main
// thread only.
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class Canvas : public Component {
public:
    Canvas();

    int sortingOrder = 0;
    // For a canvas inside another canvas's tree: drawn as a layer of its own (above).
    bool overrideSorting = false;

    // Increases with each canvas made.
    std::uint64_t CreationOrder() const { return creationOrder_; }
    // No canvas on the objects above this one.
    bool IsRootCanvas() const;
    // Drawn as a layer of its own: a root canvas, or one that overrides the sorting.
    bool IsOwnLayer() const { return overrideSorting || IsRootCanvas(); }
    // Lays a root canvas out over the current reference layout; nothing for a nested canvas.
    void LayOut();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t creationOrder_;
};

}  // namespace engine
