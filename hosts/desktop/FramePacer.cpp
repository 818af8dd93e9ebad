/*
 * Adds one frame period to a running deadline and sleeps until then; a missed deadline is moved to
 * now.
 */
#include "FramePacer.h"

#include <thread>

void FramePacer::Wait(int framesPerSecond) {
    if (mode_ == Mode::Unpaced) return;
    if (framesPerSecond <= 0) framesPerSecond = 60;
    next_ += std::chrono::microseconds(1'000'000 / framesPerSecond);
    const auto now = std::chrono::steady_clock::now();
    if (next_ < now) next_ = now;
    std::this_thread::sleep_until(next_);
}
