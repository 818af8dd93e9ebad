#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Dispatcher = EngineTest;

TEST_F(Dispatcher, PostsFromAnotherThreadRunInTheNextFrameInOrder) {
    std::thread worker([this] {
        engine.Dispatcher().Post([this] { log.push_back("first"); });
        engine.Dispatcher().Post([this] { log.push_back("second"); });
    });
    worker.join();
    EXPECT_THAT(log, IsEmpty()) << "nothing runs on the posting thread";
    // The worker has been joined, so the count is settled: both actions wait and neither has run.
    EXPECT_EQ(engine.Dispatcher().Pending(), 2u);
    Step();
    EXPECT_THAT(log, ElementsAre("first", "second"));
    EXPECT_EQ(engine.Dispatcher().Pending(), 0u);
}

TEST_F(Dispatcher, AnActionPostedDuringTheDrainRunsInTheFollowingFrame) {
    engine.Dispatcher().Post([this] {
        log.push_back("outer");
        // A drain runs what was queued when it began. The inner action is posted during it and
        // waits one more frame, so an action that reposts itself cannot hold up a frame.
        engine.Dispatcher().Post([this] { log.push_back("inner"); });
    });
    Step();
    EXPECT_THAT(log, ElementsAre("outer"));
    Step();
    EXPECT_THAT(log, ElementsAre("outer", "inner"));
}

TEST_F(Dispatcher, AThrowingActionIsLoggedAndTheOthersStillRun) {
    LogCapture capture;
    engine.Dispatcher().Post([] { throw std::runtime_error("action broke"); });
    engine.Dispatcher().Post([this] { log.push_back("after"); });
    Step();
    EXPECT_THAT(log, ElementsAre("after"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "A main-thread action failed: action broke"));
}

TEST_F(Dispatcher, ManyThreadsPostingKeepEachThreadsOrder) {
    constexpr int kThreads = 4, kPosts = 500;
    // One list per worker, sized up front. Drained actions fill the lists on the main thread,
    // which also reads them, so no lock is needed.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // t and i are copied because the action runs after the loop has moved on.
            for (int i = 0; i < kPosts; ++i) engine.Dispatcher().Post([&seen, t, i] { seen[t].push_back(i); });
        });
    // The main thread steps frames while the workers post, until every post has run.
    auto allRan = [&] {
        return std::all_of(seen.begin(), seen.end(), [](const auto& s) { return s.size() == kPosts; });
    };
    while (!allRan()) Step();
    // Every post has run by now, so the workers have nothing left to queue; a std::thread must be
    // joined before it is destroyed.
    for (std::thread& thread : threads) thread.join();
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kPosts));
        // Workers may interleave with each other, but each one's numbers must arrive in rising
        // order.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

}  // namespace
}  // namespace engine::test
