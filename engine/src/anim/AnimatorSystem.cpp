/*
 * Keeps one system per engine and, in the animation phase, advances its animators and then its
 * clip players.
 */
#include "AnimatorSystem.h"

#include "core/PerEngineSystem.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine::detail {
namespace {

PerEngineSystem<AnimatorSystem> systems;

}  // namespace

std::shared_ptr<AnimatorSystem> AnimatorSystem::ForCurrentEngine() {
    return systems.ForCurrentEngine(FramePhase::Animation, [](AnimatorSystem& system) { system.Step(); });
}

template <class Player>
void AnimatorSystem::Advance(const std::vector<Handle<Player>>& players, float delta) {
    // A copy: event handlers enable, disable and destroy players.
    std::vector<Handle<Player>> copy = players;
    // Each handle is checked right before its call, since an earlier player's handlers may have
    // destroyed or disabled it. A player added to this list meanwhile waits for the next step.
    for (const Handle<Player>& entry : copy)
        if (Player* player = entry.Get(); player && player->IsActiveAndEnabled()) player->Advance(delta);
}

void AnimatorSystem::Step() {
    float delta = Time::DeltaTime();
    Advance(animators_, delta);
    Advance(animations_, delta);
}

}  // namespace engine::detail
