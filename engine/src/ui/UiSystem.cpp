#include "UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

#include <algorithm>

namespace engine::detail {
namespace {

struct Current {
    std::weak_ptr<UiSystem> system;
    const Engine* engine = nullptr;
};
Current current;

}  // namespace

std::shared_ptr<UiSystem> UiSystem::ForCurrentEngine() {
    Engine& engine = Engine::Current();
    if (auto system = current.system.lock(); system && current.engine == &engine) return system;
    auto system = std::make_shared<UiSystem>();
    engine.AddPump(FramePhase::Input, [system] { system->router_.Process(Input::PointerEvents()); });
    current = {system, &engine};
    return system;
}

UiSystem* UiSystem::Existing() {
    Engine* engine = Engine::TryCurrent();
    if (!engine || current.engine != engine) return nullptr;
    return current.system.lock().get();
}

void UiSystem::Add(Canvas& canvas) {
    Remove(canvas);
    canvases_.emplace_back(canvas);
}

void UiSystem::Remove(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& entry) { return !entry || entry.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (const Handle<Canvas>& entry : canvases_)
        if (Canvas* canvas = entry.Get(); canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationOrder() < b->CreationOrder();
    });
    return roots;
}

}  // namespace engine::detail
