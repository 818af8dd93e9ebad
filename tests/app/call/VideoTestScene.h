#pragma once
// An engine on a fake clock for the video player's tests, with the helpers to wait for libmpv,
// which plays in real time: frames are stepped until a condition holds or a deadline passes.
#include "support/TestVideos.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>

class VideoTestScene : public ::testing::Test {
protected:
    void Step(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine.Frame();
    }
    void Steps(int frames, double seconds = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }
    bool StepUntil(const std::function<bool()>& done) {
        return test_videos::StepUntil([this] { Step(); }, done);
    }

    engine::FakeClock clock;
    engine::Engine engine{clock};
};
