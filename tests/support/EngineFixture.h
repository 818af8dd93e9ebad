#pragma once
// A fresh engine on a fake clock per test; Step() advances the clock and runs one frame.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {

// Calls recorded by test components, in order.
using CallLog = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    void Step(double seconds = 0.1) {
        clock.Advance(seconds);
        engine.Frame();
    }
    void Steps(int frames, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }

    // Declared before the engine so that hooks running while the engine shuts down can still
    // write to it.
    CallLog log;
    FakeClock clock;
    Engine engine{clock};
};

}  // namespace engine::test
