#pragma once
// What the engine holds; reached by the engine's own sources through Engine::GetState().
#include "DelayedCalls.h"
#include "RoutineScheduler.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

struct FrameTime {
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    double sinceStart = 0;
    double unscaledSinceStart = 0;
    std::int64_t frameCount = 0;
};

struct Engine::State {
    explicit State(const Clock& clock) : clock(clock), startClock(clock.Now()), lastFrameClock(startClock) {}

    const Clock& clock;
    double startClock;
    double lastFrameClock;
    FrameTime time;
    FramePhase phase = FramePhase::Idle;
    std::atomic<bool> quitRequested{false};

    InputFeed input;
    MainThreadDispatcher dispatcher;
    RoutineScheduler routines;
    DelayedCalls delayedCalls;

    // Every live non-transform component, in the order added; nullptr where one was removed
    // (compacted after the frame's destroy step).
    std::vector<Component*> components;
    std::vector<Handle<Object>> destroyQueue;

    int constructionDepth = 0;
    std::vector<Handle<Component>> constructed;

    struct Pump {
        PumpId id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> run;
    };
    std::vector<Pump> pumps;
    std::uint64_t nextPumpId = 1;

    // Last: its destruction (after DestroyAll in ~Engine) needs nothing above.
    SceneManager scenes;
};

inline Engine::State& CurrentState() { return Engine::Current().GetState(); }

}  // namespace engine
