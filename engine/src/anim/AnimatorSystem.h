#pragma once
// Advances the enabled animators and animation players of the current engine in its animation
// step: first the animators, then the players, each in the order they were enabled. One system
// per engine, owned by the pump it registers, so it goes away with the engine. Main thread only.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <memory>
#include <vector>

namespace engine::detail {

class AnimatorSystem {
public:
    // The current engine's system, created (with its pump) on first use.
    static std::shared_ptr<AnimatorSystem> ForCurrentEngine();

    void Add(Animator& animator) { Add(animators_, animator); }
    void Remove(const Animator& animator) { Remove(animators_, animator); }
    void Add(Animation& animation) { Add(animations_, animation); }
    void Remove(const Animation& animation) { Remove(animations_, animation); }

private:
    template <class Player>
    static void Add(std::vector<Handle<Player>>& players, Player& player) {
        Remove(players, player);
        players.emplace_back(player);
    }
    template <class Player>
    static void Remove(std::vector<Handle<Player>>& players, const Player& player) {
        std::erase_if(players, [&](const Handle<Player>& entry) { return !entry || entry.Get() == &player; });
    }
    template <class Player>
    static void Advance(const std::vector<Handle<Player>>& players, float delta);

    void Step();

    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Animation>> animations_;
};

}  // namespace engine::detail
