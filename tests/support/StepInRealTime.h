#pragma once
// Steps frames on a fake clock until a condition holds, for at most a limit of real time. What
// the tests wait for (requests, the unzip worker, a video decoder) runs on threads of its own in
// real time, so this polls; the limit only turns a hang into a failure.
#include <chrono>
#include <functional>
#include <thread>

// Between frames the thread yields, or sleeps for `pause` when the other threads need the time
// (a video decoder playing in real time).
inline bool StepUntilInRealTime(const std::function<void()>& step, const std::function<bool()>& done,
                                std::chrono::milliseconds limit,
                                std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        else
            std::this_thread::yield();
    }
    return true;
}
