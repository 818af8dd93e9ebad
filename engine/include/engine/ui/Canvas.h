#pragma once
// The root of a UI tree. A canvas's object (a UI object, TransformKind::Rect) is laid out over
// the reference layout, (0, 0) to (800, 1280) in UI world space (origin bottom-left, y up;
// the screen's y is 1280 - y), when it wakes and each time it is enabled. The UI pass draws
// the trees of the enabled canvases on active objects, lower sortingOrder first, equal ones in
// the order the canvases were created; pointers reach the topmost. A canvas inside another
// canvas's tree is drawn as part of that tree. Registered as "Canvas" (field "sortingOrder");
// main thread only.
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 800;
    static constexpr float kReferenceHeight = 1280;

    Canvas();

    int sortingOrder = 0;

    // Increases with each canvas made.
    std::uint64_t CreationOrder() const { return creationOrder_; }
    // No canvas on the objects above this one.
    bool IsRootCanvas() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayOut();

    std::uint64_t creationOrder_;
};

}  // namespace engine
