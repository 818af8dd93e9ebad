/*
 * Sets faults on a running server and checks what a client sees of them: late, slow, cut, replaced
 * or failed answers. Switch adds a rule from the same kind of argument text that AddFaultRule
 * reads, and rules pile up until SetFaults({}) clears them. Time is checked with lower bounds
 * where a fault must slow the answer, and with an upper bound only where Stop must be quick.
 */
#include "ServingFixture.h"

#include <nlohmann/json.hpp>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>

#include <atomic>
#include <thread>

namespace contentserver::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Adds shortcuts for the package, a file big enough to span several send blocks.
class FaultSwitchTest : public ServingTest {
protected:
    std::string PackageUrl() const { return Url(std::string("/files/") + SampleTree::kPackage); }
    std::string Package() const { return sample.File(SampleTree::kPackage); }
};

TEST_F(FaultSwitchTest, ADelayHoldsTheAnswerBack) {
    Switch(FaultKind::Delay, "/cc/terms/*=300");
    // Taken before the request, so connecting counts as well; that can only lengthen the time and
    // cannot make the lower bound fail.
    const auto started = Clock::now();
    const HttpAnswer answer = Fetch(Url("/cc/terms/terms"));
    EXPECT_GE(Clock::now() - started, 300ms);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, sample.Api("terms"));
}

TEST_F(FaultSwitchTest, ATrickleSpreadsTheBodyAtTheRate) {
    // 3000 bytes at 10000 bytes a second go out in blocks of 500: the whole answer takes no
    // less than 250 ms. (Measured from the request, not between the blocks' arrivals: a busy
    // machine may hand the client several blocks at once, but it can only make the answer slower.)
    Switch(FaultKind::Trickle, "/files/thumbs/*=10000");
    const auto started = std::chrono::steady_clock::now();
    const HttpAnswer answer = Fetch(Url(std::string("/files/") + SampleTree::kThumbnail));
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
    EXPECT_TRUE(answer.body == sample.File(SampleTree::kThumbnail));
    // Six blocks have five gaps between them, each 500 / 10000 s = 50 ms, which gives 250 ms and
    // not the 300 ms of 3000 / 10000.
    EXPECT_GE(took, 250ms);
}

// The headers still promise the whole file, which is how the client can tell: curl reports
// CURLE_PARTIAL_FILE when fewer bytes arrive. A limit above the file's size changes nothing, and
// "0" lets the headers through but no body.
TEST_F(FaultSwitchTest, ADropCutsTheConnectionAfterThatManyBytes) {
    const std::string package = Package();
    struct Case {
        const char* argument;
        std::size_t received;
        bool cut;
    };
    const Case cases[] = {
        {"/files/packages/*=1000", 1000, true},
        {"/files/packages/*=100000", 100000, true},  // over one send block
        {"0", 0, true},
        {"/files/packages/*=999999999", package.size(), false},
        {"/files/thumbs/*=10", package.size(), false},  // another path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Without this the first rule would stay in front and win, and the second case would again
        // be cut at 1000 bytes.
        server->SetFaults({});
        Switch(FaultKind::DropAfter, c.argument);
        const HttpAnswer answer = Fetch(PackageUrl());
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.Header("content-length"), std::to_string(package.size()));
        EXPECT_EQ(answer.curlCode, c.cut ? CURLE_PARTIAL_FILE : CURLE_OK) << answer.curlError;
        ASSERT_EQ(answer.body.size(), c.received);
        EXPECT_TRUE(answer.body == package.substr(0, c.received));
    }
}

// The log must give the bytes that were sent, 1000, and not the length that was announced.
TEST_F(FaultSwitchTest, ADroppedConnectionIsLoggedAsSuch) {
    engine::LogCapture log;
    Switch(FaultKind::DropAfter, "1000");
    Fetch(PackageUrl());
    ASSERT_TRUE(WaitForLogLines(log, 1));
    EXPECT_TRUE(log.Contains("GET /files/packages/dalbo_0101.zip 200 1000 bytes")) << log.Texts()[0];
    EXPECT_TRUE(log.Contains("(connection dropped by the drop-after switch)")) << log.Texts()[0];
}

// The status is decided without regard to the file, so missing.zip gives 500 and not 404. Both
// rules must stay in force side by side, and a path that neither matches is served as usual.
TEST_F(FaultSwitchTest, AFixedStatusAnswersForItsPatternOnly) {
    Switch(FaultKind::Status, "/files/packages/*=500");
    Switch(FaultKind::Status, "/cc/version/*=503");
    struct Case {
        const char* path;
        long status;
    };
    const Case cases[] = {
        {"/files/packages/dalbo_0101.zip", 500},
        {"/files/packages/missing.zip", 500},
        {"/cc/version/2.3.0/G/abc", 503},
        {"/files/thumbs/dalbo_0101_color.png", 200},
        {"/cc/terms/terms", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpAnswer answer = Fetch(Url(c.path));
        ASSERT_EQ(answer.curlCode, 0) << answer.curlError;
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 500) {
            EXPECT_EQ(answer.body, "500 Internal Server Error\n");
        }
    }
}

// Status and content type stay those of a good answer, so a client can notice the fault only by
// parsing the body. The path with a segment too few shows that an error answer is not replaced.
TEST_F(FaultSwitchTest, InvalidJsonReplacesSuccessfulBodiesOfItsPattern) {
    Switch(FaultKind::InvalidJson, "/cc_data/*");
    const HttpAnswer broken = Fetch(Url("/cc_data/contents/G/abc/2.3.0"));
    EXPECT_EQ(broken.status, 200);
    EXPECT_EQ(broken.Header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(broken.body, kInvalidJsonBody);
    EXPECT_FALSE(nlohmann::json::accept(broken.body));

    EXPECT_EQ(Fetch(Url("/cc_data/contents/G/abc")).status, 404);  // nothing there: still not found
    const HttpAnswer untouched = Fetch(Url("/cc/version/2.3.0/G/abc"));
    EXPECT_TRUE(nlohmann::json::accept(untouched.body)) << untouched.body;
}

TEST_F(FaultSwitchTest, SwitchesChangeWhileServingAndCanBeCleared) {
    Switch(FaultKind::Status, "*=404");
    EXPECT_EQ(Fetch(Url("/cc/terms/terms")).status, 404);
    server->SetFaults({});
    EXPECT_EQ(Fetch(Url("/cc/terms/terms")).status, 200);
}

// The package is over 300000 bytes, so at 20 a second it would need more than 15000 seconds.
TEST_F(FaultSwitchTest, StopCutsATrickleShort) {
    // At 20 bytes a second the package would take hours; Stop must not wait for it.
    Switch(FaultKind::Trickle, "20");
    // Fetch counts up in the client thread while this thread reads, hence the atomic. `answer`
    // needs none, as it is read only after the join.
    std::atomic<std::size_t> received{0};
    HttpAnswer answer;
    std::thread client([&] {
        HttpRequest request{PackageUrl()};
        request.received = &received;
        answer = Fetch(request);
    });
    // Stop must come in the middle of the body to test anything, so the first byte is awaited,
    // though for no more than ten seconds.
    const auto deadline = Clock::now() + 10s;
    while (received == 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // Not an ASSERT: returning here would destroy a thread that has not been joined, which ends
    // the whole test program.
    EXPECT_GT(received, 0u) << "no body arrived";
    const auto stopping = Clock::now();
    // Must come before the join, because the client finishes only once the server cuts its
    // connection.
    server->Stop();
    EXPECT_LT(Clock::now() - stopping, 5s);
    client.join();
    EXPECT_NE(answer.curlCode, CURLE_OK);
    EXPECT_LT(answer.body.size(), SampleTree::kPackageBytes);
}

}  // namespace
}  // namespace contentserver::test
