/*
 * Sends single requests without the manager and collects the results they raise through the event
 * shared by all requests. A test makes a request, sends it, and steps frames until a result
 * arrives. Cancel and the two forms of Release differ in what they report, and the tests pin down
 * each case.
 */
#include "RequestTestServer.h"

#include "support/EngineFixture.h"

#include "network/WebRequestParam.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace webtest {
namespace {

using namespace VxNetwork;

// One request on its own, without the manager: the events it raises.
class WebRequestParamTest : public engine::test::EngineTest {
protected:
    WebRequestParamTest() {
        subscription = WebRequestParam::ResultEvent().Subscribe(
            [this](const std::shared_ptr<WebRequestState>& sender, const ResultArgs& args) {
                // Storing the shared pointer keeps the state readable after the request has
                // dropped its own.
                results.push_back({sender, args});
            });
    }
    // The handler captures this fixture, and the event outlives it, so a handler left behind would
    // write into a destroyed object.
    ~WebRequestParamTest() override { WebRequestParam::ResultEvent().Unsubscribe(subscription); }

    std::shared_ptr<WebRequestParam> Make(const std::string& path) {
        // Protocol id 9 and request id 3 reappear in the expected warning and state. Nothing is
        // sent until Send is called.
        return std::make_shared<WebRequestParam>(static_cast<C2S>(9), 3, server.Url(path), RequestMethod::GET,
                                                 WebHeaders{}, "", "", 0);
    }
    bool StepUntilResult() {
        // The transfer runs in real time, so the limit is 20 seconds of wall clock and not a
        // number of frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (results.empty() && std::chrono::steady_clock::now() < deadline) {
            Step(1.0 / 60);
            std::this_thread::yield();
        }
        return !results.empty();
    }

    struct Result {
        std::shared_ptr<WebRequestState> sender;
        ResultArgs args;
    };
    RequestTestServer server;
    std::vector<Result> results;
    WebRequestEvent<ResultArgs>::Subscription subscription;
};

TEST_F(WebRequestParamTest, SuccessfulGetReportsOkOnceWithTheBody) {
    auto request = Make("/text");
    request->Send();
    ASSERT_TRUE(StepUntilResult());
    Steps(5, 1.0 / 60);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].args.statusCode, WebStatusCode::OK);
    EXPECT_FALSE(results[0].args.exception.has_value());
    // The event hands out the request's own state object, not a copy.
    EXPECT_EQ(results[0].sender, request->RequestState());
    EXPECT_EQ(results[0].sender->Text(), "hello dalbo");
    EXPECT_EQ(results[0].sender->id, 3);
    EXPECT_FALSE(request->IsRequested());
}

TEST_F(WebRequestParamTest, SendingARunningRequestAgainOnlyWarns) {
    auto request = Make("/text");
    request->Send();
    // Starts after the first Send, so the warning can only come from the second.
    engine::LogCapture capture;
    request->Send();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Seq ID 9 is already requested."));
    ASSERT_TRUE(StepUntilResult());
    Steps(5, 1.0 / 60);
    // The repeated Send started no second transfer, so there is one result.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(WebRequestParamTest, ReleaseFalseOnARunningRequestReportsCanceled) {
    auto request = Make("/slow");
    request->Send();
    request->Release(false);
    // The request stops counting as running at once, although its result is raised by a later
    // step.
    EXPECT_FALSE(request->IsRequested());
    ASSERT_TRUE(StepUntilResult());
    EXPECT_EQ(results[0].args.statusCode, WebStatusCode::CANCELED);
    EXPECT_EQ(results[0].args.exception, "Request aborted");
}

TEST_F(WebRequestParamTest, CancelWithoutReleaseReportsTheAbortAsError) {
    auto request = Make("/slow");
    request->Send();
    request->Cancel();
    ASSERT_TRUE(StepUntilResult());
    // The same abort is reported as CANCELED after Release(false), but as ERROR after a plain
    // Cancel.
    EXPECT_EQ(results[0].args.statusCode, WebStatusCode::ERROR);
}

TEST_F(WebRequestParamTest, ReleaseTrueAfterTheReportDropsTheStateAndRaisesNothingMore) {
    auto request = Make("/text");
    request->Send();
    ASSERT_TRUE(StepUntilResult());
    engine::LogCapture capture;
    request->Release(true);
    EXPECT_TRUE(capture.Contains("WebRequestParam Release!!!!!!!"));
    EXPECT_EQ(request->RequestState(), nullptr);
    Steps(5, 1.0 / 60);
    // The one result is the report from before the release.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(WebRequestParamTest, CancelOnARequestThatIsNotRunningDoesNothing) {
    auto request = Make("/text");
    request->Cancel();
    // Gives a wrongly raised cancel result time to show up.
    Steps(3, 1.0 / 60);
    EXPECT_TRUE(results.empty());
    request->Send();  // still sendable
    ASSERT_TRUE(StepUntilResult());
    EXPECT_EQ(results[0].args.statusCode, WebStatusCode::OK);
}

}  // namespace
}  // namespace webtest
