#pragma once
// The frame's time, read by components. Values are fixed at the start of each frame (the
// frame's input step) and stay the same for the whole frame. Main thread only.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds since the previous frame, multiplied by the time scale.
    static float DeltaTime();
    // Seconds since the previous frame, not scaled.
    static float UnscaledDeltaTime();
    // Sum of the scaled deltas: the clock that routine waits and delayed calls use.
    static double SinceStart();
    // Sum of the unscaled deltas.
    static double UnscaledSinceStart();
    // Seconds since the engine started, read from the clock now (changes within a frame).
    static double RealtimeSinceStartup();
    // Frames begun so far: 1 during the first frame, 0 before it.
    static std::int64_t FrameCount();

    static float TimeScale();
    // Scales later frames' DeltaTime and SinceStart; 0 pauses scaled time. Negative is refused.
    static void SetTimeScale(float scale);
};

}  // namespace engine
