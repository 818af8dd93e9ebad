#pragma once
// A fresh engine on a fake clock with frame stepping for web requests: the network thread
// works in real time, so StepUntil runs frames until a condition holds, giving the thread a
// moment between frames; the frame count bounds the wait.
#include "support/EngineFixture.h"
#include "engine/net/WebRequest.h"

#include <chrono>
#include <thread>

namespace engine::test {

class NetTest : public EngineTest {
protected:
    static constexpr int kMaxFrames = 40000;  // about 20 s of real time between frames

    template <class Condition>
    bool StepUntil(Condition condition, int maxFrames = kMaxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) return true;
            Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return condition();
    }

    bool StepUntilDone(const net::WebRequest& request, int maxFrames = kMaxFrames) {
        return StepUntil([&] { return request.IsDone(); }, maxFrames);
    }
};

// Waits, without stepping frames, until `condition` holds or `seconds` of real time pass.
template <class Condition>
bool WaitFor(Condition condition, double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace engine::test
