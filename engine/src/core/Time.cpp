/*
 * Answers frame times, frame count and time scale from the current engine state, while the real
 * time is read from the clock at each call.
 */
#include "engine/core/Time.h"

#include "EngineState.h"
#include "engine/core/Log.h"

namespace engine {

float Time::DeltaTime() { return CurrentState().time.delta; }
float Time::UnscaledDeltaTime() { return CurrentState().time.unscaledDelta; }
double Time::SinceStart() { return CurrentState().time.sinceStart; }
double Time::UnscaledSinceStart() { return CurrentState().time.unscaledSinceStart; }
std::int64_t Time::FrameCount() { return CurrentState().time.frameCount; }
float Time::TimeScale() { return CurrentState().time.scale; }

double Time::RealtimeSinceStartup() {
    Engine::State& state = CurrentState();
    return state.clock.Now() - state.startClock;
}

void Time::SetTimeScale(float scale) {
    // The negated test also refuses NaN, which fails every comparison; 0 is accepted.
    if (!(scale >= 0)) {
        log::Error("The time scale cannot be {0}; it stays {1}", scale, CurrentState().time.scale);
        return;
    }
    CurrentState().time.scale = scale;
}

}  // namespace engine
