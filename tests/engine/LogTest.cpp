/*
 * Checks that a LogCapture collects lines logged during its lifetime, from any thread, with their
 * levels and with placeholders filled by index.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Log, CaptureSeesLinesOfEveryLevelAndThread) {
    engine::LogCapture capture;
    engine::log::Info("value: {0}", 3);
    // Joined at once, so the worker's line is in before the lines are counted.
    std::thread([] { engine::log::Error("from {0}", "worker"); }).join();
    engine::log::Warning("{1}-{0}", "b", "a");

    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "value: 3"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "from worker"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "a-b"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "from worker"));
}
