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

void AnimatorSystem::Add(Animator& animator) {
    Remove(animator);
    animators_.emplace_back(animator);
}

void AnimatorSystem::Remove(const Animator& animator) {
    std::erase_if(animators_, [&](const Handle<Animator>& entry) { return !entry || entry.Get() == &animator; });
}

void AnimatorSystem::Step() {
    float delta = Time::DeltaTime();
    // A copy: event handlers enable, disable and destroy animators.
    std::vector<Handle<Animator>> animators = animators_;
    for (const Handle<Animator>& entry : animators)
        if (Animator* animator = entry.Get(); animator && animator->IsActiveAndEnabled()) animator->Advance(delta);
}

}  // namespace engine::detail
