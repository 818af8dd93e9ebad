// Web requests with a streaming receiver: order of the callbacks, back-pressure, stopping and
// aborting, against a loopback server with frames stepped on the fake clock.
#include "support/LoopbackServer.h"
#include "NetTest.h"
#include "engine/core/Log.h"
#include "net/Transfer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <functional>

namespace engine::test {
namespace {

using net::DownloadReceiver;
using net::Method;
using net::WebRequest;

constexpr std::size_t kMiB = 1 << 20;

// Records its callbacks and checks every byte against the generated pattern.
class CheckingReceiver : public DownloadReceiver {
public:
    // Size 0 hands the base an empty buffer; the tests then make no claim about how large a block
    // may be.
    explicit CheckingReceiver(std::size_t bufferSize = 0) : DownloadReceiver(std::vector<std::uint8_t>(bufferSize)) {}

    // Each byte is compared at its position in the whole body, so received must be advanced only
    // after the loop. With 65536 bytes already taken, data[0] is checked against
    // PatternByte(65536); a skipped or repeated block is therefore compared at the wrong offsets.
    bool ReceiveData(const std::uint8_t* data, int length) override {
        events.push_back("data");
        largestBlock = std::max(largestBlock, length);
        for (int i = 0; i < length; ++i)
            if (data[i] != PatternByte(received + i)) ++wrongBytes;
        received += length;
        // The hook runs last, so it sees the current block already recorded and counted. It may
        // abort or destroy the request, so no member may be read after it.
        if (onData) return onData();
        return true;
    }
    void ReceiveContentLength(std::int64_t length) override {
        events.push_back("length");
        announced = length;
    }
    void CompleteContent() override { events.push_back("complete"); }
    // A fixed 0.25 and a Data of {7} match no real transfer here, so a test can tell that the
    // request passes on the receiver's answers instead of its own.
    float GetProgress() const override { return 0.25f; }
    std::vector<std::uint8_t> GetData() const override { return {7}; }

    std::vector<std::string> events;
    // Starts at a value no callback here reports: -1 is the answer for an unknown length and 0 for
    // an empty body, so -2 means the callback never came.
    std::int64_t announced = -2;
    std::uint64_t received = 0;
    std::uint64_t wrongBytes = 0;
    int largestBlock = 0;
    // Answers for ReceiveData when set; left empty, the transfer goes on. Set it before Send so
    // that the first block already meets it.
    std::function<bool()> onData;
};

// Serves the generated pattern; /sized/N with a length header, /chunked/N without.
class StreamingReceiverTest : public NetTest {
protected:
    void SetUp() override {
        // Shared by both pattern routes. The library calls it again with the next offset until the
        // body is out, so one call may write less than it was asked for.
        auto provide = [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Holds the server's thread until the offset may be sent. If WaitFor gives up, the
            // false answer ends the response early instead of hanging the test.
            if (throttle && !WaitFor([&] { return release.load() || offset < allowed.load(); })) return false;
            std::size_t count = std::min<std::size_t>(length, 64 * 1024);
            // The subtraction cannot wrap: release goes only from false to true, so if it is still
            // false here, the wait ended because offset < allowed. With allowed at 200000 the
            // writes are three of 65536 bytes and one of 200000 - 196608 = 3392.
            if (throttle && !release) count = std::min(count, allowed.load() - offset);
            std::vector<char> chunk(count);
            for (std::size_t i = 0; i < count; ++i) chunk[i] = static_cast<char>(PatternByte(offset + i));
            bool written = sink.write(chunk.data(), count);
            // The end position of the latest write, not a running sum, so it reaches the body's
            // size with the last piece.
            served = offset + count;
            return written;
        };
        server.Routes().Get(R"(/sized/(\d+))", [provide](const httplib::Request& req, httplib::Response& res) {
            res.set_content_provider(std::stoull(req.matches[1].str()), "application/octet-stream", provide);
        });
        server.Routes().Get(R"(/chunked/(\d+))", [provide](const httplib::Request& req, httplib::Response& res) {
            std::size_t total = std::stoull(req.matches[1].str());
            // A chunked answer carries no Content-Length, which is why the receiver is told -1 for
            // these paths.
            res.set_chunked_content_provider("application/octet-stream",
                                             [provide, total](std::size_t offset, httplib::DataSink& sink) {
                                                 // A chunked body has no length to end it, so the
                                                 // provider is called until done() is called. The
                                                 // check also keeps total - offset from wrapping.
                                                 if (offset >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 return provide(offset, total - offset, sink);
                                             });
        });
        server.Routes().Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "application/octet-stream");
        });
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Start();
    }
    // Frees a handler still waiting in the throttle, so that the server can shut down without
    // sitting out the wait.
    void TearDown() override { release = true; }

    // Returns the request unsent, so the caller can still set the hook, the queue bound or the
    // throttle. The receiver belongs to the request; the pointer handed back is valid only while
    // the request keeps it.
    std::unique_ptr<WebRequest> Download(const std::string& path, std::size_t bufferSize, CheckingReceiver*& receiver) {
        auto request = std::make_unique<WebRequest>(Method::Get, server.Url(path));
        auto owned = std::make_unique<CheckingReceiver>(bufferSize);
        receiver = owned.get();
        request->SetReceiver(std::move(owned));
        return request;
    }

    // With throttle set the server sends only up to `allowed` bytes until release.
    bool throttle = false;
    // First offset that may not be sent yet; it is read only while throttle is set. Atomic, like
    // its neighbours, because the server's threads read what the test thread writes.
    std::atomic<std::size_t> allowed = 0;
    std::atomic<bool> release = false;
    std::atomic<std::size_t> served = 0;
    // Declared last so that it is destroyed first, while the flags its handlers read still exist.
    LoopbackServer server;
};

// Runs a known and an unknown length, each with and without a buffer. One "length" at the front
// and one "complete" at the back leave room only for "data" between them.
TEST_F(StreamingReceiverTest, LengthFirstThenBlocksInOrderThenCompletion) {
    struct Case {
        const char* path;
        std::size_t buffer;
        std::int64_t announced;
    };
    // The extra 12345 bytes make the last block a partial one: 3158073 bytes are 48 blocks of
    // 65536 and 12345 left over.
    const std::size_t size = 3 * kMiB + 12345;
    const std::string n = std::to_string(size);
    for (Case c : {Case{"/sized/", 0, static_cast<std::int64_t>(size)}, Case{"/sized/", 65536, static_cast<std::int64_t>(size)},
                   Case{"/chunked/", 524288, -1}, Case{"/chunked/", 0, -1}}) {
        SCOPED_TRACE(c.path + std::to_string(c.buffer));
        auto owned = std::make_unique<CheckingReceiver>(c.buffer);
        CheckingReceiver* receiver = owned.get();
        WebRequest request(Method::Get, server.Url(c.path + n));
        request.SetReceiver(std::move(owned));
        EXPECT_EQ(request.Receiver(), receiver);
        request.Send();
        ASSERT_TRUE(StepUntilDone(request));

        EXPECT_EQ(request.Error(), "");
        EXPECT_EQ(receiver->announced, c.announced);
        // Length, at least one block and completion. It must be an ASSERT, as front() and back()
        // below need a list that is not empty.
        ASSERT_GE(receiver->events.size(), 3u);
        EXPECT_EQ(receiver->events.front(), "length");
        EXPECT_EQ(receiver->events.back(), "complete");
        EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "length"), 1);
        EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "complete"), 1);
        EXPECT_EQ(receiver->received, size);
        EXPECT_EQ(receiver->wrongBytes, 0u);
        EXPECT_EQ(request.DownloadedBytes(), size);
        if (c.buffer) {
            EXPECT_LE(receiver->largestBlock, static_cast<int>(c.buffer));
        }
        // Progress and data are the receiver's.
        EXPECT_EQ(request.Progress(), 0.25f);
        EXPECT_EQ(request.Data(), std::vector<std::uint8_t>{7});
    }
}

// An empty body is announced as 0, not as the -1 of an unknown length, and completes without a
// single ReceiveData call.
TEST_F(StreamingReceiverTest, AnEmptyBodyIsAnnouncedAndCompleted) {
    CheckingReceiver* receiver = nullptr;
    auto request = Download("/empty", 0, receiver);
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"length", "complete"}));
    EXPECT_EQ(receiver->announced, 0);
}

// The consumer takes blocks only once the transfer has filled the queue (a paused transfer
// holds within one receive chunk of its bound), so the queue reaches its bound again and
// again; it never goes beyond it.
TEST_F(StreamingReceiverTest, ALargeBodyForASlowConsumerStaysWithinTheQueueBound) {
    const std::size_t size = 64 * kMiB;
    for (std::size_t bound : {2 * kMiB, net::kDefaultMaxQueuedBytes}) {
        SCOPED_TRACE(bound);
        // The first bound leaves this at 64 MiB. Without the reset, served >= size would hold at
        // once for the second bound and the wait would not wait for the queue.
        served = 0;
        CheckingReceiver* receiver = nullptr;
        auto request = Download("/sized/" + std::to_string(size), 524288, receiver);
        request->SetMaxQueuedBytes(bound);
        request->Send();
        // For the 2 MiB bound this is 2 MiB less two receive chunks: one for what a paused queue
        // may lack and one to spare.
        const std::size_t full = bound - 2 * net::detail::kReceiveChunkBytes;  // a paused queue lacks less than one chunk
        int fullTimes = 0;
        ASSERT_TRUE(StepUntil([&] {
            // The second condition lets the tail through, when the server has sent everything and
            // too little is left to fill the queue again.
            bool filled = WaitFor([&] { return request->QueuedBytes() >= full || served >= size; });
            EXPECT_TRUE(filled) << "the transfer neither filled its queue nor finished; held " << request->QueuedBytes();
            // Ends the stepping, as the failure is already recorded; going on would wait in vain
            // in each further frame.
            if (!filled) return true;
            EXPECT_LE(request->QueuedBytes(), bound);
            if (request->QueuedBytes() >= full) ++fullTimes;
            return request->IsDone();
        }));
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(receiver->received, size);
        EXPECT_EQ(receiver->wrongBytes, 0u);
        // The samples above see the queue only between frames, while the peak also catches an
        // overshoot in between. The lower limit below shows that the bound was really reached, so
        // the test cannot pass on a queue that stayed nearly empty.
        EXPECT_LE(request->PeakQueuedBytes(), bound);
        EXPECT_GE(request->PeakQueuedBytes(), full);
        RecordProperty("peak_queued_bytes_" + std::to_string(bound), std::to_string(request->PeakQueuedBytes()));
        std::printf("bound %zu: peak queued %zu bytes, queue full %d times\n", bound, request->PeakQueuedBytes(), fullTimes);
    }
}

// The body is 512 blocks of 65536 bytes and the first one is refused, so nearly all of it is still
// to come. The extra frames afterwards give a late block or completion the chance to show itself.
TEST_F(StreamingReceiverTest, AReceiverAnsweringFalseStopsTheTransfer) {
    CheckingReceiver* receiver = nullptr;
    auto request = Download("/sized/" + std::to_string(32 * kMiB), 65536, receiver);
    receiver->onData = [] { return false; };
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "Request stopped by its receiver");
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"length", "data"}));
    Steps(10);
    EXPECT_EQ(receiver->events.size(), 2u);
}

// An exception ends the request with the same error text as an answer of false; its own message
// goes to the log, which is why the capture has to be open before Send.
TEST_F(StreamingReceiverTest, AThrowingReceiverStopsTheTransferWithALog) {
    CheckingReceiver* receiver = nullptr;
    auto request = Download("/sized/100000", 0, receiver);
    receiver->onData = []() -> bool { throw std::runtime_error("disk full"); };
    LogCapture capture;
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(request->Error(), "Request stopped by its receiver");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "disk full"));
    // The event is recorded before the hook throws, so "data" comes last when no completion
    // follows.
    EXPECT_EQ(receiver->events.back(), "data");
}

// Covers a server that answers with an error and a host that never answers. The 404 has a body of
// its own, yet neither it nor its length may reach the receiver.
TEST_F(StreamingReceiverTest, AFailureBeforeTheBodyGivesTheReceiverNothing) {
    struct Case {
        std::string url;
        const char* error;
    };
    for (const Case& c : {Case{server.Url("/missing"), "HTTP/1.1 404 Not Found"},
                          Case{"http://127.0.0.1:1/", "Cannot connect to host 127.0.0.1:1"}}) {
        SCOPED_TRACE(c.url);
        WebRequest request(Method::Get, c.url);
        auto owned = std::make_unique<CheckingReceiver>();
        CheckingReceiver* receiver = owned.get();
        request.SetReceiver(std::move(owned));
        request.Send();
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_EQ(request.Error(), c.error);
        EXPECT_TRUE(receiver->events.empty());
    }
}

TEST_F(StreamingReceiverTest, ABodyCutShortFailsWithoutCompletion) {
    // Added before the request goes out, so no handler lookup runs while the route table changes.
    // The answer promises 1048576 bytes and delivers 100000.
    server.Routes().Get("/short", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kMiB, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;  // the server goes away after the first 100000 bytes
            std::vector<char> chunk(100000);
            for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(PatternByte(i));
            return sink.write(chunk.data(), chunk.size());
        });
    });
    CheckingReceiver* receiver = nullptr;
    auto request = Download("/short", 0, receiver);
    request->Send();
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_THAT(request->Error(), ::testing::HasSubstr("closed before the whole body arrived"));
    EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "complete"), 0);
    // An upper limit only: the test leaves open how much of what arrived is handed over before the
    // failure is reported.
    EXPECT_LE(receiver->received, 100000u);
    EXPECT_EQ(receiver->wrongBytes, 0u);
}

TEST_F(StreamingReceiverTest, AbortMidTransferEndsItAndNoCallbackFollows) {
    // The server stops at 200000 of 8388608 bytes, so the transfer is sure to be unfinished when
    // Abort comes.
    throttle = true;
    allowed = 200000;
    CheckingReceiver* receiver = nullptr;
    auto request = Download("/sized/" + std::to_string(8 * kMiB), 0, receiver);
    request->Send();
    // Equality is enough to wait for, since the count cannot pass 200000 before release is set.
    ASSERT_TRUE(StepUntil([&] { return receiver->received == 200000; }));
    request->Abort();
    // No frame is stepped between Abort and these checks: the request has to be done as soon as
    // the call returns.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "Request aborted");
    const std::size_t events = receiver->events.size();
    // Lets the server go on, so that a transfer still alive would deliver more during the next
    // frames.
    release = true;
    Steps(20);
    EXPECT_EQ(receiver->events.size(), events);
    EXPECT_EQ(std::count(receiver->events.begin(), receiver->events.end(), "complete"), 0);
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(StreamingReceiverTest, AbortingOrReleasingFromInsideACallbackDeliversNothingMore) {
    // This name hides the fixture's flag of the same name; the server is not throttled here.
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "released" : "aborted");
        auto request = std::make_unique<WebRequest>(Method::Get, server.Url("/sized/" + std::to_string(8 * kMiB)));
        auto owned = std::make_unique<CheckingReceiver>(16384);  // many blocks per frame
        CheckingReceiver* receiver = owned.get();
        int calls = 0;
        std::vector<std::string> events;
        receiver->onData = [&, release] {
            ++calls;
            // Copied inside the hook because the receiver is gone after the reset and its own list
            // can no longer be read.
            events = receiver->events;
            if (release)
                request.reset();  // destroys the receiver once this call returns
            else
                request->Abort();
            return true;
        };
        request->SetReceiver(std::move(owned));
        request->Send();
        // Waits for the hook and not for IsDone(), as the request pointer is null in the released
        // case.
        ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
        Steps(10);
        // The body makes 512 blocks of 16384 bytes, so a second call would show that delivery went
        // on after the request had ended.
        EXPECT_EQ(calls, 1);
        if (!release) {
            EXPECT_EQ(request->Error(), "Request aborted");
            EXPECT_EQ(receiver->events, events);
        }
    }
}

}  // namespace
}  // namespace engine::test
