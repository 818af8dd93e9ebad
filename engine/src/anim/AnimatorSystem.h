#pragma once
// Advances the enabled animators of the current engine in its animation step. One system per
// engine, owned by the pump it registers, so it goes away with the engine. Main thread only.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace engine::detail {

class AnimatorSystem {
public:
    // The current engine's system, created (with its pump) on first use.
    static std::shared_ptr<AnimatorSystem> ForCurrentEngine();

    void Add(Animator& animator);
    void Remove(const Animator& animator);

private:
    void Step();

    std::vector<Handle<Animator>> animators_;  // in the order they were enabled
};

}  // namespace engine::detail
