/*
 * Holds the single engine of the process and runs its frames. Frame goes through fixed phases:
 * time and input, posted actions and network pumps, starts and updates, routines, delayed calls,
 * animation pumps, late updates, end-of-frame routines, destroys and scene changes, then render
 * pumps. The current phase is kept in the state, where it also blocks nested frames. Components
 * are walked by index, and removed ones leave null slots until the destroy phase, so callbacks may
 * add or remove components during a walk.
 */
#include "engine/core/Engine.h"

#include "../scene/Lifecycle.h"
#include "EngineState.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

Engine* current = nullptr;

// Keeps one failing pump from stopping the others or the rest of the frame.
template <class F>
void GuardedPump(F&& run) {
    try {
        run();
    } catch (const std::exception& error) {
        log::Error("A frame pump threw: {0}", error.what());
    } catch (...) {
        log::Error("A frame pump threw an unknown error");
    }
}

}  // namespace

Engine::Engine(const Clock& clock) {
    if (current) {
        std::fputs("engine: a second Engine was created while one exists; only one may exist at a time\n", stderr);
        std::abort();
    }
    current = this;
    state_ = std::make_unique<State>(clock);
}

Engine::~Engine() {
    // Scenes go while the state and the current pointer still stand, so code run by their
    // destruction can still reach the engine.
    state_->scenes.DestroyAll();
    state_->routines.Clear();
    state_->delayedCalls.Clear();
    state_.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) {
        std::fputs("engine: no Engine exists; create one before using scenes, time or input\n", stderr);
        std::abort();
    }
    return *current;
}

// Null without an engine, where Current would abort.
Engine* Engine::TryCurrent() { return current; }

FramePhase Engine::Phase() const { return state_->phase; }
SceneManager& Engine::Scenes() { return state_->scenes; }
InputFeed& Engine::GetInputFeed() { return state_->input; }
MainThreadDispatcher& Engine::Dispatcher() { return state_->dispatcher; }
// Only sets a flag; Frame does not look at it, so the host's loop has to ask QuitRequested.
void Engine::RequestQuit() { state_->quitRequested = true; }
bool Engine::QuitRequested() const { return state_->quitRequested; }
const Clock& Engine::GetClock() const { return state_->clock; }

PumpId Engine::AddPump(FramePhase phase, std::function<void()> pump) {
    bool takesPumps = phase == FramePhase::Input || phase == FramePhase::Network || phase == FramePhase::Animation ||
                      phase == FramePhase::Render;
    if (!takesPumps) {
        log::Error("Frame pumps run in the Input, Network, Animation or Render step only; this one is not added");
        return {};
    }
    PumpId id{state_->nextPumpId++};
    state_->pumps.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(pump))});
    return id;
}

void Engine::RemovePump(PumpId id) {
    std::erase_if(state_->pumps, [&](const State::Pump& pump) { return pump.id == id; });
}

namespace {

void RunPumps(Engine::State& state, FramePhase phase) {
    // A copy, since a pump may add or remove pumps while it runs. One added now waits for the next
    // run of its phase, and the shared pointer keeps a pump that removes itself alive until it
    // returns.
    std::vector<Engine::State::Pump> pumps;
    for (const auto& pump : state.pumps)
        if (pump.phase == phase) pumps.push_back(pump);
    for (const auto& pump : pumps) {
        // A pump removed by an earlier one in this run is skipped.
        bool stillThere = std::any_of(state.pumps.begin(), state.pumps.end(),
                                      [&](const Engine::State::Pump& p) { return p.id == pump.id; });
        if (stillThere) GuardedPump(*pump.run);
    }
}

void RunUpdates(Engine::State& state) {
    // Components added during this step wait for the next frame.
    const std::size_t count = state.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = state.components[i];
        if (component && !EngineAccess::Started(*component) && EngineAccess::Awoken(*component) &&
            component->IsActiveAndEnabled())
            EngineAccess::Start(*component);
    }
    // A second pass, so that the starts of this frame come before its first update. Slots are read
    // again, as a Start may have removed or disabled a component.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = state.components[i];
        if (component && EngineAccess::Started(*component) && component->IsActiveAndEnabled())
            EngineAccess::Update(*component);
    }
}

void RunLateUpdates(Engine::State& state) {
    const std::size_t count = state.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = state.components[i];
        if (component && EngineAccess::Started(*component) && component->IsActiveAndEnabled())
            EngineAccess::LateUpdate(*component);
    }
}

void RunDestroys(Engine::State& state) {
    // What OnDestroy hooks hand to Destroy goes in the same step.
    while (!state.destroyQueue.empty()) {
        std::vector<Handle<Object>> batch = std::move(state.destroyQueue);
        // A moved-from vector has no promised content, so it is emptied before hooks add to it.
        state.destroyQueue.clear();
        for (Handle<Object>& object : batch)
            if (object) DestroyImmediate(object.Get());
    }
    std::erase(state.components, nullptr);
}

}  // namespace

void Engine::Frame() {
    State& s = *state_;
    if (s.phase != FramePhase::Idle) {
        log::Error("Engine::Frame was called from inside a frame; the host alone runs frames, one after another");
        return;
    }

    s.phase = FramePhase::Input;
    double now = s.clock.Now();
    // A clock that went back counts as no time passed. With 0.02 elapsed and scale 0.5, delta
    // becomes 0.01 and unscaledDelta 0.02.
    double elapsed = std::max(0.0, now - s.lastFrameClock);
    s.lastFrameClock = now;
    s.time.unscaledDelta = static_cast<float>(elapsed);
    s.time.delta = static_cast<float>(elapsed * s.time.scale);
    s.time.unscaledSinceStart += elapsed;
    s.time.sinceStart += elapsed * s.time.scale;
    ++s.time.frameCount;
    s.input.BeginFrame();
    RunPumps(s, FramePhase::Input);

    s.phase = FramePhase::Network;
    // Comes before the network pumps, so what they post waits for a later drain.
    s.dispatcher.Drain();
    RunPumps(s, FramePhase::Network);

    s.phase = FramePhase::Update;
    RunUpdates(s);

    s.phase = FramePhase::Routines;
    s.routines.RunPhase(FramePhase::Routines, s.time.frameCount, s.time.sinceStart, s.time.unscaledSinceStart);

    s.phase = FramePhase::DelayedCalls;
    s.delayedCalls.RunDue(s.time.sinceStart);

    s.phase = FramePhase::Animation;
    RunPumps(s, FramePhase::Animation);

    s.phase = FramePhase::LateUpdate;
    RunLateUpdates(s);

    s.phase = FramePhase::EndOfFrame;
    // Comes before the destroys, so routines resumed here still find objects that are only queued
    // for destruction.
    s.routines.RunPhase(FramePhase::EndOfFrame, s.time.frameCount, s.time.sinceStart, s.time.unscaledSinceStart);

    s.phase = FramePhase::Destroy;
    RunDestroys(s);
    s.scenes.ApplyPending();
    // Applying scene changes may have emptied more slots.
    std::erase(s.components, nullptr);

    s.phase = FramePhase::Render;
    RunPumps(s, FramePhase::Render);

    s.phase = FramePhase::Idle;
}

SceneManager& Scenes() { return Engine::Current().Scenes(); }

}  // namespace engine
