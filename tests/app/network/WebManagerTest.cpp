/*
 * Sends requests through the manager to a loopback server and checks what observers, the log and
 * the slot counts show afterwards. Sending starts or queues a request at once, but while the
 * driver is enabled its result reaches the observers on a later frame, so tests step frames until
 * an expected count arrives. Many then step five more frames, so that a second or unwanted
 * delivery would show. Log captures and result recorders are created before the action they watch.
 * A held transfer that is meant to succeed needs the server's Release first.
 */
#include "WebTestFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace webtest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST_F(WebTest, SixRequestsInOneFrameFiveRunTheSixthWaitsForAFreedSlot) {
    // Ids 0 to 4 take the five slots, and id 5 has to wait.
    for (int id = 0; id < 6; ++id)
        Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = id});
    // No frame has been stepped yet, so the split into active and waiting is made inside
    // SendRequest.
    EXPECT_EQ(Manager().ActiveCount(), 5u);
    EXPECT_EQ(Manager().WaitingCount(), 1u);

    std::vector<std::pair<std::size_t, std::size_t>> slotsAtDelivery;
    // The counts are sampled during the delivery, because once the step returns the slot has
    // already been freed.
    observer.afterResponse = [&](const Heard&) {
        slotsAtDelivery.emplace_back(Manager().ActiveCount(), Manager().WaitingCount());
    };
    ASSERT_TRUE(StepUntilResponses(1));
    // The slot is freed after the delivery, past this frame's promotion: the sixth still waits.
    EXPECT_EQ(slotsAtDelivery.front(), std::make_pair(std::size_t{5}, std::size_t{1}));
    EXPECT_EQ(Manager().WaitingCount(), 1u);
    // Several transfers may finish in one frame, so only the upper bound is certain here.
    EXPECT_LT(Manager().ActiveCount(), 5u);
    // Promotion of waiting requests belongs to the frame, so one more step is enough to start the
    // sixth.
    Step(1.0 / 60);
    EXPECT_EQ(Manager().WaitingCount(), 0u);

    ASSERT_TRUE(StepUntilResponses(6));
    Steps(5, 1.0 / 60);
    ASSERT_EQ(observer.responses.size(), 6u);  // each exactly once
    // Parallel transfers can finish in any order, so the ids are compared as a set.
    std::set<std::int32_t> ids;
    for (const Heard& heard : observer.responses) {
        EXPECT_EQ(heard.status, WebStatusCode::OK);
        EXPECT_EQ(heard.text, "hello dalbo");
        EXPECT_FALSE(heard.directly);
        ids.insert(heard.id);
    }
    EXPECT_EQ(ids, (std::set<std::int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(WebTest, RequestWithoutProtocolIdGoesToWebResponseDirectly) {
    Manager().SendRequest({.url = server.Url("/text")});
    ASSERT_TRUE(StepUntilResponses(1));
    const Heard& heard = observer.responses.front();
    EXPECT_TRUE(heard.directly);
    EXPECT_EQ(heard.status, WebStatusCode::OK);
    EXPECT_EQ(heard.text, "hello dalbo");
    // A request sent without a primaryId carries -1.
    EXPECT_EQ(heard.id, -1);
}

TEST_F(WebTest, ProtocolIdWithoutHandlerIsLoggedAndReleasedWithoutDispatch) {
    LogCapture capture;
    Manager().SendRequest({.seqId = C2S::C_SONGS_DOWNLOAD, .url = server.Url("/text")});
    // No observer will be called, so the log line is the only sign that the transfer has ended.
    ASSERT_TRUE(StepUntil([&] { return capture.Contains(LogLevel::Error, "C_SONGS_DOWNLOAD sequence is not found packet handler"); }));
    // The slot is free by the end of the frame that logged the error.
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    Steps(5, 1.0 / 60);
    EXPECT_TRUE(observer.responses.empty());
}

TEST_F(WebTest, AddressesThatCannotBeUsedAreRefusedWithAnErrorAndNeverReported) {
    const struct {
        const char* url;
        const char* logged;
    } cases[] = {
        {"file:///etc/passwd", "file:///etc/passwd does not have uri scheme"},
        {"ftp://127.0.0.1/x", "ftp://127.0.0.1/x does not have uri scheme"},
        {"", " does not have uri scheme"},
        {"httpx://127.0.0.1/", "only http and https addresses are supported"},
        {"http//127.0.0.1/", "it has no scheme"},
        {"http://", "it has no host"},
        {"http://:80/", "it has no host"},
        {"http://exa mple.com/", "its host contains a character not allowed"},
        {"http://127.0.0.1:99999/", "its port is not a number from 1 to 65535"},
        {"http://127.0.0.1:8a/", "its port is not a number from 1 to 65535"},
        {"http://127.0.0.1/a\r\nX-Injected: 1", "it contains a control character"},
        {"http://[::1/", "its IPv6 host has no closing bracket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A capture for each case keeps a message logged by an earlier address from satisfying
        // this one.
        LogCapture capture;
        Manager().SendRequest({.seqId = kTestProtocol, .url = c.url});
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));
        // Checked without a step: the refusal happens within SendRequest, and the address takes
        // neither a slot nor a place in the queue.
        EXPECT_EQ(Manager().ActiveCount(), 0u);
        EXPECT_EQ(Manager().WaitingCount(), 0u);
    }
    Steps(5, 1.0 / 60);
    EXPECT_TRUE(observer.responses.empty());
}

TEST_F(WebTest, NotFoundIsReportedAsErrorWithTheStatusLineAndAnEmptyBody) {
    LogCapture capture;
    ResultRecorder results;
    // The server does answer this request, so the error comes from the HTTP status and not from a
    // failed connection.
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/missing")});
    ASSERT_TRUE(StepUntilResponses(1));
    const Heard& heard = observer.responses.front();
    EXPECT_EQ(heard.status, WebStatusCode::ERROR);
    EXPECT_EQ(heard.text, "");
    // The state holds no bytes at all, and its text then reads as an empty string.
    EXPECT_FALSE(heard.state->bytes.has_value());
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(results.results[0].args.exception, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "network error:: HTTP/1.1 404 Not Found"));
}

TEST_F(WebTest, InMemoryRequestTimesOutButAFileDownloadDoesNot) {
    // The fixture's destructor sets this back to 0, so the short time-out does not reach other
    // tests.
    WebConstants::SetRequestTimeoutForTesting(1);
    ResultRecorder results;
    const std::filesystem::path path = files.Path() / "held.bin";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/slow"), .primaryId = 1});
    // Giving a filePath is what makes this request a download. Its body is held back by the
    // server, so it cannot finish before Release.
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/held/5000"), .primaryId = 2,
                           .filePath = path.string()});

    ASSERT_TRUE(StepUntil([&] { return observer.ForId(1) != nullptr; }));
    EXPECT_EQ(observer.ForId(1)->status, WebStatusCode::TIMEOUT);
    // A single result, that of request 1, shows that the download has raised none so far.
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_NE(results.results[0].args.exception->find("timeout"), std::string::npos);
    // The download has been running for longer than the time-out and is still going.
    EXPECT_EQ(observer.ForId(2), nullptr);

    server.Release();
    ASSERT_TRUE(StepUntil([&] { return observer.ForId(2) != nullptr; }));
    EXPECT_EQ(observer.ForId(2)->status, WebStatusCode::OK);
    // The file is complete, so the wait beyond the time-out cost no bytes.
    EXPECT_EQ(ReadFile(path), Pattern(5000));
}

TEST_F(WebTest, ThrowingReaderOrObserverIsLoggedAndTheFramesOtherResponsesAreStillDelivered) {
    ResultRecorder results;
    // With the driver disabled OnUpdate is not called, yet the requests still raise their own
    // result events. The recorder can therefore count three finished transfers before any observer
    // hears of one.
    driver->SetEnabled(false);  // hold the deliveries until all three have finished
    Manager().SendRequest({.seqId = kBrokenProtocol, .url = server.Url("/text"), .primaryId = 1});
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 2});
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 3});
    ASSERT_TRUE(StepUntil([&] { return results.results.size() == 3; }));
    observer.afterResponse = [](const Heard& heard) {
        if (heard.id == 2) throw std::runtime_error("observer failed");
    };

    LogCapture capture;
    driver->SetEnabled(true);
    // One frame has to deliver all three, or the test would not show that a throw leaves the rest
    // of the same frame intact.
    Step(1.0 / 60);
    // Request 1 fails in Read, before any observer is called. Request 2 is still counted, because
    // the observer records a response before it runs the callback that throws.
    ASSERT_EQ(observer.responses.size(), 2u);  // in the order the transfers finished
    EXPECT_NE(observer.ForId(2), nullptr);
    EXPECT_NE(observer.ForId(3), nullptr);
    const std::vector<std::string> texts = capture.Texts();
    // Gives the index of the first equal log text, or the number of texts when there is none.
    const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    // The exception's own text must come directly after the line that names the protocol.
    EXPECT_EQ(at("broken body"), at("packet handler read exception - protocol ID :10") + 1);
    EXPECT_EQ(at("observer failed"), at("packet handler read exception - protocol ID :9") + 1);
    // Rules out a false match above: with four texts, a protocol line at index 3 and no exception
    // text would also give 4 == 3 + 1.
    EXPECT_LT(at("observer failed"), static_cast<std::ptrdiff_t>(texts.size()));
    EXPECT_EQ(Manager().ActiveCount(), 0u);  // the failed deliveries are released too
}

// One unregistered during a broadcast may be gone: it is not called after that; one registered
// then hears from the next broadcast on.
TEST_F(WebTest, ObserversUnregisteredDuringABroadcastAreSkippedAndNewOnesHearTheNext) {
    RecordingObserver second, third, late;
    Manager().RegisterObserver(&observer);  // a second registration is ignored
    Manager().RegisterObserver(&second);
    Manager().RegisterObserver(&third);
    // The fixture registered this observer first, so the callback runs before second and third
    // have had their turn.
    observer.afterResponse = [&](const Heard&) {
        Manager().UnregisterObserver(&observer);
        Manager().UnregisterObserver(&third);
        Manager().RegisterObserver(&late);
    };
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 1});
    // The step returns only after the whole broadcast, so the counts of the other observers are
    // final here.
    ASSERT_TRUE(StepUntilResponses(1));
    EXPECT_EQ(observer.responses.size(), 1u);
    EXPECT_EQ(second.responses.size(), 1u);
    EXPECT_EQ(third.responses.size(), 0u);
    EXPECT_EQ(late.responses.size(), 0u);

    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 2});
    // Waits on second, because observer is no longer registered and its count stays at 1.
    ASSERT_TRUE(StepUntil([&] { return second.responses.size() == 2; }));
    EXPECT_EQ(observer.responses.size(), 1u);
    EXPECT_EQ(third.responses.size(), 0u);
    // Late was added during the first broadcast and has heard only request 2.
    EXPECT_EQ(late.responses.size(), 1u);
}

TEST_F(WebTest, ObserverDestroyedDuringABroadcastIsNotCalled) {
    // Held by pointer so that the callback can destroy it while the broadcast is still running.
    auto doomed = std::make_unique<RecordingObserver>();
    RecordingObserver last;
    Manager().RegisterObserver(doomed.get());
    Manager().RegisterObserver(&last);
    // Runs in the first observer's turn, so doomed is gone before its own turn comes, and last
    // must still be reached after the gap.
    observer.afterResponse = [&](const Heard&) { doomed.reset(); };
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 1});
    ASSERT_TRUE(StepUntilResponses(1));
    EXPECT_EQ(last.responses.size(), 1u);
}

TEST_F(WebTest, CancelRequestOnARunningDownloadReportsCanceledAndKeepsTheBytesWritten) {
    const std::filesystem::path path = files.Path() / "held.bin";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/held/100000"), .primaryId = 7,
                           .filePath = path.string()});
    // Waits until 1000 bytes have been processed, so that there is a partial file to keep when the
    // cancel arrives.
    ASSERT_TRUE(StepUntil([&] { return !observer.progress.empty() && observer.progress.back().args.bytesProcessed >= 1000; }));
    // The argument is the primaryId given when sending.
    Manager().CancelRequest(7);
    EXPECT_EQ(Manager().ActiveCount(), 1u);  // until its result has been dispatched

    ASSERT_TRUE(StepUntilResponses(1));
    EXPECT_EQ(observer.responses[0].status, WebStatusCode::CANCELED);
    EXPECT_EQ(observer.responses[0].id, 7);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    // The server was never released, so the transfer got no further than the first 1000 of its
    // 100000 bytes.
    EXPECT_EQ(ReadFile(path), Pattern(1000));
}

// Five held downloads fill the slots, which leaves request 42 waiting when it is cancelled. The
// cancel has no effect on it: both counts stay as they were, and it later completes with OK like
// the others.
TEST_F(WebTest, CancelRequestDoesNotSearchTheWaitingRequests) {
    for (int id = 0; id < 5; ++id)
        Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/held/2000"), .primaryId = id});
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 42});
    Manager().CancelRequest(42);
    EXPECT_EQ(Manager().ActiveCount(), 5u);
    EXPECT_EQ(Manager().WaitingCount(), 1u);

    server.Release();
    ASSERT_TRUE(StepUntilResponses(6));
    for (const Heard& heard : observer.responses) EXPECT_EQ(heard.status, WebStatusCode::OK) << heard.id;
    EXPECT_EQ(observer.ForId(42)->text, "hello dalbo");
}

TEST_F(WebTest, CancelReportsTheActiveRequestsAsCanceledAndDropsTheWaitingOnes) {
    for (int id = 0; id < 6; ++id)
        Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/held/2000"), .primaryId = id});
    // Both counts drop to zero at once, but the canceled results of the five active requests are
    // still delivered by later frames.
    Manager().Cancel();
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    EXPECT_EQ(Manager().WaitingCount(), 0u);

    ASSERT_TRUE(StepUntilResponses(5));
    // Gives a report for the dropped sixth request time to appear; none may come.
    Steps(5, 1.0 / 60);
    ASSERT_EQ(observer.responses.size(), 5u);
    std::set<std::int32_t> ids;
    for (const Heard& heard : observer.responses) {
        EXPECT_EQ(heard.status, WebStatusCode::CANCELED);
        ids.insert(heard.id);
    }
    EXPECT_EQ(ids, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(WebTest, WithoutAFrameLoopAResultIsDeliveredAtOnceAndReleased) {
    // No frame has run: a result is handed over inside NotifyResult, for both kinds of request.
    for (const C2S seqId : {kTestProtocol, kNoProtocolId}) {
        SCOPED_TRACE(ToString(seqId));
        // Both lists are emptied for each pass, so that the first progress entry belongs to the
        // request just sent.
        observer.responses.clear();
        observer.progress.clear();
        Manager().SendRequest({.seqId = seqId, .url = server.Url("/slow")});
        ASSERT_EQ(observer.progress.size(), 1u);  // the routine's first report, made within the send
        const std::shared_ptr<WebRequestState> state = observer.progress[0].state;
        // The body is filled in by hand, because the result is handed over without waiting for the
        // server.
        state->bytes = std::vector<std::uint8_t>{'o', 'k'};
        Manager().NotifyResult(state, ResultArgs(WebStatusCode::OK, std::nullopt));
        ASSERT_EQ(observer.responses.size(), 1u);
        EXPECT_EQ(observer.responses[0].text, "ok");
        // The same result takes a different path by protocol id: the test protocol goes through
        // its response class, and a request without one goes straight to the observer.
        EXPECT_EQ(observer.responses[0].directly, seqId == kNoProtocolId);
        EXPECT_EQ(Manager().ActiveCount(), 0u);
    }
}

TEST_F(WebTest, ResultWithoutRequestStateIsLogged) {
    LogCapture capture;
    Manager().NotifyResult(nullptr, ResultArgs(WebStatusCode::OK, std::nullopt));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "WebManager NotifyResult _request is null."));
}

TEST_F(WebTest, MethodsCarryTheirBodyAndHeaders) {
    const WebHeaders headers{{"X-Test", "yes"}};
    // The echo is the method, the content type, the X-Test header and the body, joined by line
    // breaks. A GET has neither content type nor body, so it reads "GET", an empty line, "yes" and
    // nothing after.
    const struct {
        RequestMethod method;
        const char* body;
        const char* echoed;
    } cases[] = {
        {RequestMethod::GET, "", "GET\n\nyes\n"},
        {RequestMethod::POST, "{\"a\":1}", "POST\napplication/json; charset=utf-8\nyes\n{\"a\":1}"},
        {RequestMethod::DELETE, "", "DELETE\n\nyes\n"},
    };
    // The table index serves as the id, so each answer can be matched to its row whatever order
    // they arrive in.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Manager().SendRequest({.method = cases[i].method, .url = server.Url("/echo"),
                               .primaryId = static_cast<std::int32_t>(i), .headers = headers,
                               .parameter = cases[i].body});
    Manager().SendRequest({.method = RequestMethod::PUT, .url = server.Url("/echo"), .primaryId = 10,
                           .headers = headers, .parameter = "text"});
    ASSERT_TRUE(StepUntilResponses(std::size(cases) + 1));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Heard* heard = observer.ForId(static_cast<std::int32_t>(i));
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->text, cases[i].echoed);
    }
    const std::string put = observer.ForId(10)->text;
    // Only the start and end are compared for PUT, which leaves its content type open.
    EXPECT_TRUE(put.starts_with("PUT\n")) << put;
    EXPECT_TRUE(put.ends_with("\nyes\ntext")) << put;
}

TEST_F(WebTest, SetUrlPutsASlashBetweenTheParts) {
    // A slash is added only where the second part lacks one, and an empty second part leaves the
    // address without a trailing slash.
    const struct {
        const char* url;
        const char* subUrl;
        const char* composed;
    } cases[] = {
        {"http://h:8000", "/cc/terms/terms", "http://h:8000/cc/terms/terms"},
        {"http://h:8000", "cc/terms/terms", "http://h:8000/cc/terms/terms"},
        {"http://h:8000", "", "http://h:8000"},
    };
    for (const auto& c : cases) {
        Manager().SetURL(c.url, c.subUrl);
        EXPECT_EQ(Manager().GetURL(), c.composed);
    }
    // The form with one argument replaces the whole address, and the request below, which names no
    // address, is sent there.
    Manager().SetURL(server.Url("/text"));
    EXPECT_EQ(Manager().GetURL(), server.Url("/text"));
    Manager().SendRequest({.seqId = kTestProtocol});
    ASSERT_TRUE(StepUntilResponses(1));
    EXPECT_EQ(observer.responses[0].text, "hello dalbo");
}

TEST_F(WebTest, ReleaseStopsTheRunningTransfersAndTheNextInstanceIsFresh) {
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/slow"), .primaryId = 1});
    WebManager::Release();
    // Has to come before any step or Manager call, since both reach Instance, which creates a new
    // manager.
    EXPECT_FALSE(WebManager::HasInstance());
    Steps(5, 1.0 / 60);
    EXPECT_TRUE(observer.responses.empty());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

}  // namespace
}  // namespace webtest
