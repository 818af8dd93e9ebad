#pragma once
// Keeps the frame loop at the target frame rate: after each frame it sleeps until the next one
// is due. A late frame does not make the following ones rush. Unpaced, frames follow each
// other at once (headless runs with a frame count, for tests).
#include <chrono>

class FramePacer {
public:
    enum class Mode { Paced, Unpaced };

    explicit FramePacer(Mode mode) : mode_(mode), next_(std::chrono::steady_clock::now()) {}

    // Waits for the next frame at `framesPerSecond` (zero or below: 60).
    void Wait(int framesPerSecond);

private:
    Mode mode_;
    std::chrono::steady_clock::time_point next_;
};
