/*
 * Checks the listener that passes a player's loaded and ended reports on to the handlers added for
 * them. Each kind of report has its own handler list, and the id returned when a loaded handler is
 * added is what takes it out again. The tests cover the order and contents of the calls, the log
 * line written when a list is empty, and lists that change on several threads while reports
 * arrive.
 */
#include "call/OrbiPlayerResultListener.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(OrbiPlayerResultListener, ReportsGoToEveryHandlerOfTheirList) {
    OrbiPlayerResultListener listener;
    std::vector<std::string> heard;
    listener.AddEventLoadedResult([&](const ResultOrbiLoadedEventArgs& args) {
        heard.push_back("loaded " + std::to_string(args.success) + " " + args.errorMessage);
    });
    const auto second = listener.AddEventLoadedResult([&](const ResultOrbiLoadedEventArgs&) { heard.push_back("second"); });
    listener.AddEventResult([&](const ResultOrbiEventArgs& args) {
        heard.push_back("ended " + std::to_string(args.endPlay) + " " + args.errorMessage);
    });

    listener.onLoaded(true, "");
    listener.onResult(false, "broken");
    listener.RemoveEventLoadedResult(second);
    listener.onLoaded(false, "missing");
    EXPECT_THAT(heard, ElementsAre("loaded 1 ", "second", "ended 0 broken", "loaded 0 missing"));
}

TEST(OrbiPlayerResultListener, AReportWithoutAHandlerIsLogged) {
    engine::LogCapture log;
    OrbiPlayerResultListener listener;
    const auto loaded = listener.AddEventLoadedResult([](const ResultOrbiLoadedEventArgs&) {});
    // A list emptied by a removal must be logged like the result list, which never had a handler.
    listener.RemoveEventLoadedResult(loaded);
    listener.onLoaded(true, "");
    listener.onResult(true, "");
    EXPECT_THAT(log.Texts(), ElementsAre("_eventLoadedResult!!!!!!!", "_eventResult!!!!!!!"));
}

// Handlers added and removed on several threads while reports come in: none is lost.
TEST(OrbiPlayerResultListener, HandlersChangeSafelyWhileReportsComeIn) {
    OrbiPlayerResultListener listener;
    listener.AddEventResult([](const ResultOrbiEventArgs&) {});
    std::atomic<bool> running{true};
    std::thread reporter([&] {
        while (running) listener.onResult(true, "");
    });
    std::vector<std::thread> changers;
    std::atomic<int> kept{0};
    for (int t = 0; t < 4; ++t)
        changers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                const auto id = listener.AddEventLoadedResult([&](const ResultOrbiLoadedEventArgs&) { ++kept; });
                // Even i are removed again, so each thread leaves 50 of its 100 handlers and four
                // threads leave 200, which a single loaded report must then count.
                if (i % 2 == 0) listener.RemoveEventLoadedResult(id);
                listener.AddEventResult([](const ResultOrbiEventArgs&) {});
            }
        });
    for (std::thread& changer : changers) changer.join();
    // Cleared only after the changers are joined, so that reports keep coming during all their
    // changes. The reporter's loop ends on this flag, so joining it earlier would hang.
    running = false;
    reporter.join();

    listener.onLoaded(true, "");
    EXPECT_EQ(kept, 200);
}

}  // namespace
