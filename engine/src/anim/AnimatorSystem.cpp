#include "AnimatorSystem.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine::detail {
namespace {

struct Current {
    std::weak_ptr<AnimatorSystem> system;
    const Engine* engine = nullptr;
};
Current current;

}  // namespace

std::shared_ptr<AnimatorSystem> AnimatorSystem::ForCurrentEngine() {
    Engine& engine = Engine::Current();
    if (auto system = current.system.lock(); system && current.engine == &engine) return system;
    auto system = std::make_shared<AnimatorSystem>();
    engine.AddPump(FramePhase::Animation, [system] { system->Step(); });
    current = {system, &engine};
    return system;
}

template <class Player>
void AnimatorSystem::Advance(const std::vector<Handle<Player>>& players, float delta) {
    // A copy: event handlers enable, disable and destroy players.
    std::vector<Handle<Player>> copy = players;
    for (const Handle<Player>& entry : copy)
        if (Player* player = entry.Get(); player && player->IsActiveAndEnabled()) player->Advance(delta);
}

void AnimatorSystem::Step() {
    float delta = Time::DeltaTime();
    Advance(animators_, delta);
    Advance(animations_, delta);
}

}  // namespace engine::detail
