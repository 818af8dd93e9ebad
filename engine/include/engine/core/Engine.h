#pragma once
// The engine: owns the scenes, the frame's time and input, the routine scheduler, the delayed
// calls and the main-thread dispatcher, and runs one frame per Frame() call.
//
// One frame, in this order:
//   1. Input         time and input of the frame are fixed; Input pumps (the UI's pointer events)
//   2. Network       the dispatcher's queue is drained; Network pumps (web request delivery)
//   3. Update        Start of components that have not started, then Update
//   4. Routines      routines waiting for the next frame, seconds or a condition resume
//   5. DelayedCalls  due Invoke / InvokeRepeating calls
//   6. Animation     Animation pumps (animators and their events)
//   7. LateUpdate
//   8. EndOfFrame    routines waiting for the end of the frame resume
//   9. Destroy       objects and components given to Destroy go; scene loads are carried out
//  10. Render        Render pumps
// A hook (component hook, pump, delayed call, dispatched action) that throws is logged as an
// error; the frame goes on.
//
// One engine exists at a time; Engine::Current() reaches it (static helpers such as Time,
// Input, GameObject::Find use it). Everything here is main-thread only except
// Dispatcher().Post() and the quit request.
#include "engine/core/Input.h"
#include "engine/core/MainThreadDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Clock;
class SceneManager;

enum class FramePhase {
    Idle,  // between frames
    Input,
    Network,
    Update,
    Routines,
    DelayedCalls,
    Animation,
    LateUpdate,
    EndOfFrame,
    Destroy,
    Render,
};

struct PumpId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(PumpId, PumpId) = default;
};

class Engine {
public:
    // `clock` must outlive the engine.
    explicit Engine(const Clock& clock);
    // Destroys every scene (OnDisable and OnDestroy run), stops routines, drops queued work.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine alive now; aborts if there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame; its delta time is the clock's advance since the previous frame (since
    // construction for the first one).
    void Frame();
    FramePhase Phase() const;
    bool InFrame() const { return Phase() != FramePhase::Idle; }

    // Registers work that runs every frame in `phase`, after the engine's own work of that
    // phase, in registration order. Only Input, Network, Animation and Render take pumps.
    PumpId AddPump(FramePhase phase, std::function<void()> pump);
    // A pump removed during its phase does not run again, not even later in that phase.
    void RemovePump(PumpId id);

    SceneManager& Scenes();
    InputFeed& GetInputFeed();
    MainThreadDispatcher& Dispatcher();
    const Clock& GetClock() const;

    // Asks the host to end the application: the host's frame loop stops after the frame it is
    // in and shuts down in order. From any thread; it cannot be taken back.
    void RequestQuit();
    bool QuitRequested() const;

    struct State;
    State& GetState() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

// The current engine's scenes.
SceneManager& Scenes();

}  // namespace engine
