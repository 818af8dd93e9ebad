#pragma once
// The UI of the current engine: its enabled canvases and the pointer router that its input pump
// feeds with each frame's pointer events. One system per engine, owned by the pump it
// registers, so it goes away with the engine. Main thread only.
#include "PointerRouter.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

#include <memory>
#include <vector>

namespace engine::detail {

class UiSystem {
public:
    // The current engine's system, created (with its pump) on first use.
    static std::shared_ptr<UiSystem> ForCurrentEngine();
    // The current engine's system if it has one (no canvas was ever enabled: none).
    static UiSystem* Existing();

    void Add(Canvas& canvas);
    void Remove(const Canvas& canvas);
    // The enabled root canvases.
    std::vector<Canvas*> RootCanvases() const;
    // The enabled canvases drawn as layers of their own (Canvas::IsOwnLayer), in drawing order.
    std::vector<Canvas*> Layers() const;

private:
    // Lays the root canvases out again when the screen's aspect changed.
    void FollowScreen();

    std::vector<Handle<Canvas>> canvases_;
    Vector2 laidOutFor_;  // the reference layout the canvases were last laid out over
    PointerRouter router_;
};

}  // namespace engine::detail
