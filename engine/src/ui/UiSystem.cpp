/*
 * Holds the canvases registered with an engine's UI and ties the UI to its Input phase. Canvases
 * are kept as handles, and the queries pick out the usable ones at each call, so enabling or
 * sorting a canvas needs no update here.
 */
#include "UiSystem.h"

#include "core/PerEngineSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/render/ReferenceLayout.h"

#include <algorithm>

namespace engine::detail {
namespace {

PerEngineSystem<UiSystem> systems;

}  // namespace

std::shared_ptr<UiSystem> UiSystem::ForCurrentEngine() {
    return systems.ForCurrentEngine(FramePhase::Input,
                                    [](UiSystem& system) {
                                        // Layout comes first, so that the events are tested
                                        // against the rectangles of the current screen shape.
                                        system.FollowScreen();
                                        system.router_.Process(Input::PointerEvents());
                                    });
}

UiSystem* UiSystem::Existing() { return systems.Existing(); }

void UiSystem::FollowScreen() {
    const Vector2 layout = CurrentReferenceLayout();
    if (layout == laidOutFor_) return;
    laidOutFor_ = layout;
    for (Canvas* canvas : RootCanvases()) canvas->LayOut();
}

void UiSystem::Add(Canvas& canvas) {
    // Removing first means that adding a canvas twice leaves one entry.
    Remove(canvas);
    canvases_.emplace_back(canvas);
}

void UiSystem::Remove(const Canvas& canvas) {
    // Entries whose canvas is gone are swept out on the same pass.
    std::erase_if(canvases_, [&](const Handle<Canvas>& entry) { return !entry || entry.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const Handle<Canvas>& entry : canvases_)
        if (Canvas* canvas = entry.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    return roots;
}

std::vector<Canvas*> UiSystem::Layers() const {
    std::vector<Canvas*> layers;
    for (const Handle<Canvas>& entry : canvases_)
        if (Canvas* canvas = entry.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsOwnLayer())
            layers.push_back(canvas);
    // Equal sorting orders fall back to creation order: canvases created as A, B, C with orders 0,
    // 5, 0 are drawn A, C, B.
    std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    return layers;
}

}  // namespace engine::detail
