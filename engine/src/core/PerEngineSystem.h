#pragma once
// One instance of an engine-wide system (the animators, the UI's canvases and pointer routing)
// per engine: made on first use, stepped by a pump of that engine in its phase, and gone with
// the engine. Main thread only. Engine sources only.
#include "engine/core/Engine.h"

#include <functional>
#include <memory>

namespace engine::detail {

template <class System>
class PerEngineSystem {
public:
    // The current engine's instance; the first call for an engine makes it and adds a pump
    // that calls `step` on it in `phase`.
    std::shared_ptr<System> ForCurrentEngine(FramePhase phase, std::function<void(System&)> step) {
        Engine& engine = Engine::Current();
        if (auto system = system_.lock(); system && engine_ == &engine) return system;
        auto system = std::make_shared<System>();
        engine.AddPump(phase, [system, step = std::move(step)] { step(*system); });
        system_ = system;
        engine_ = &engine;
        return system;
    }

    // The current engine's instance if it has one.
    System* Existing() const {
        const Engine* engine = Engine::TryCurrent();
        if (!engine || engine_ != engine) return nullptr;
        return system_.lock().get();
    }

private:
    std::weak_ptr<System> system_;
    const Engine* engine_ = nullptr;
};

}  // namespace engine::detail
