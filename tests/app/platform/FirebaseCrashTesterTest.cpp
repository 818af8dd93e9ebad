/*
 * Steps a crash tester through 123 frames and records those in which its test exception reaches
 * the error log.
 */
#include "platform/FirebaseCrashTester.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

namespace {

TEST(FirebaseCrashTester, RaisesInTheFirstFrameAndThenEvery61st) {
    engine::FakeClock clock;
    engine::Engine engine(clock);
    engine::GameObject::Create("CrashTester").AddComponent<FirebaseCrashTester>();

    std::vector<int> raisingFrames;
    for (int frame = 1; frame <= 123; ++frame) {
        engine::LogCapture log;
        clock.Advance(1.0 / 60);
        engine.Frame();
        if (log.Contains(engine::LogLevel::Error, "test exception please ignore")) raisingFrames.push_back(frame);
    }
    // Each gap is 61 frames: 1 + 61 = 62 and 62 + 61 = 123, so the loop ends on the third raise.
    EXPECT_EQ(raisingFrames, (std::vector<int>{1, 62, 123}));
}

}  // namespace
