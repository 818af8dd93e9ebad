/*
 * Checks the queue that carries actions from other threads to the main thread. Add() only stores
 * an action under a name; the engine's frame then runs the stored actions in order, including
 * those added while it is running them. The fixture creates the queue's host and runs one frame
 * before each test, so a test's first Frame() call is the first one that can run its actions.
 */
#include "platform/MainThreadInvoke.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using VxUtil::MainThreadInvoke;

class MainThreadInvokeTest : public ::testing::Test {
protected:
    MainThreadInvokeTest() {
        MainThreadInvoke::Instance();
        Frame();  // the host starts
    }
    ~MainThreadInvokeTest() override {
        Frame();  // leave no entries behind for the next test
        // The flag is static and one test switches it on, so it is reset here for the tests that
        // follow.
        MainThreadInvoke::PROVIDE_STACK = false;
        MainThreadInvoke::DestroyInstance();
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
    engine::FakeClock clock;
    engine::Engine engine{clock};
    // Filled only by actions, which run inside Frame() on the test's own thread, so it needs no
    // lock even when another thread queued them.
    std::vector<std::string> ran;
};

TEST_F(MainThreadInvokeTest, ActionsFromAnotherThreadRunInTheNextFrameInOrder) {
    // Joining before the frame makes the result certain: both actions are queued, in this order,
    // by the time Frame() runs.
    std::thread([this] {
        MainThreadInvoke::Add([this] { ran.push_back("first"); }, "first");
        MainThreadInvoke::Add([this] { ran.push_back("second"); }, "second");
    }).join();
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_THAT(ran, ::testing::ElementsAre("first", "second"));
}

TEST_F(MainThreadInvokeTest, AnActionAddedByAnActionRunsInTheSameFrame) {
    MainThreadInvoke::Add(
        [this] {
            ran.push_back("outer");
            MainThreadInvoke::Add([this] { ran.push_back("inner"); }, "inner");
        },
        "outer");
    Frame();
    EXPECT_THAT(ran, ::testing::ElementsAre("outer", "inner"));
}

// Actions run outside the queue's lock: one that waits for a thread adding to the queue
// finishes (it used to wait for ever), and what that thread added runs in the same frame.
TEST_F(MainThreadInvokeTest, AnActionMayJoinAThreadThatAddsActions) {
    MainThreadInvoke::Add(
        [this] {
            ran.push_back("joining");
            std::thread([this] { MainThreadInvoke::Add([this] { ran.push_back("from the thread"); }, "added"); })
                .join();
        },
        "joining");
    Frame();
    EXPECT_THAT(ran, ::testing::ElementsAre("joining", "from the thread"));
}

TEST_F(MainThreadInvokeTest, AFailingActionLeavesTheRestForTheNextFrame) {
    engine::LogCapture log;
    // The exception is caught and logged, and it ends the run for this frame. The failed action is
    // gone from the queue; if it stayed, it would throw again and hold up the others in the next
    // frame.
    MainThreadInvoke::Add([] { throw std::runtime_error("broken"); }, "broken");
    MainThreadInvoke::Add([this] { ran.push_back("after"); }, "after");
    MainThreadInvoke::Add([this] { ran.push_back("last"); }, "last");
    Frame();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken"));
    // Joins the queue behind the two actions left over, so it runs last.
    MainThreadInvoke::Add([this] { ran.push_back("added later"); }, "added later");
    Frame();
    EXPECT_THAT(ran, ::testing::ElementsAre("after", "last", "added later"));
}

TEST_F(MainThreadInvokeTest, StackLoggingNamesEveryQueuedAndRunAction) {
    // Switched on before Add(), so that the queued line is written as well as the dequeued one.
    MainThreadInvoke::PROVIDE_STACK = true;
    engine::LogCapture log;
    MainThreadInvoke::Add([] {}, "OnLoadedContents");
    Frame();
    // Other log lines are allowed; only these two must be present.
    EXPECT_THAT(log.Texts(), ::testing::IsSupersetOf({"MTI queued: OnLoadedContents", "MTI dequeued: OnLoadedContents"}));
}

}  // namespace
