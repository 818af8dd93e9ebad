// Web requests in memory against a loopback server, with frames stepped on the fake clock.
#include "support/LoopbackServer.h"
#include "NetTest.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

namespace engine::test {
namespace {

using net::Method;
using net::WebRequest;
using ::testing::HasSubstr;

// Copies the bytes as they are, with no conversion, so comparisons with UTF-8 literals are exact.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// What the server saw of the last request.
struct Seen {
    // The handlers run on the server's threads and the tests read on their own, so both sides take
    // this lock.
    std::mutex mutex;
    std::string method, body, contentType, token;
    // Kept apart from the values, because httplib returns an empty string for a missing header and
    // the text alone could not tell missing from empty.
    bool hasContentType = false, hasExpect = false, hasToken = false;
};

// The server is declared after the state its handlers use and is therefore destroyed before it.
class WebRequestTest : public NetTest {
protected:
    void SetUp() override {
        auto& routes = server.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, 달보", "text/plain; charset=utf-8");
        });
        routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        routes.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Part", "one");
            // httplib adds a second header of the same name and does not replace the first, so
            // both values are sent.
            res.set_header("X-Part", "two");
            res.set_content("parts", "text/plain");
        });
        // The redirect carries a header of its own, which shows whether headers of an intermediate
        // answer leak into the final list.
        routes.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Hop", "first");
            res.set_redirect("/headers");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            std::string body(8 << 20, '\0');
            for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(PatternByte(i));
            res.set_content(body, "application/octet-stream");
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Keeps the answer back until a test sets release, so a request to this path stays
            // unfinished for as long as a test needs. The result is ignored: if the wait gives up,
            // the answer is sent anyway.
            WaitFor([&] { return release.load(); });
            res.set_content("late", "text/plain");
        });
        // One handler for four methods. It overwrites the whole record, so a test reads it after
        // its own request is done and before it sends another.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(seen.mutex);
            seen.method = req.method;
            seen.body = req.body;
            seen.hasContentType = req.has_header("Content-Type");
            seen.contentType = req.get_header_value("Content-Type");
            seen.hasExpect = req.has_header("Expect");
            seen.hasToken = req.has_header("X-Token");
            seen.token = req.get_header_value("X-Token");
            res.set_content("recorded", "text/plain");
        };
        routes.Get("/record", record);
        routes.Post("/record", record);
        routes.Put("/record", record);
        routes.Delete("/record", record);
        server.Start();
    }
    // Lets a held /slow handler finish, as tests that time out or abort leave it waiting.
    void TearDown() override { release = true; }

    std::atomic<bool> release = false;
    Seen seen;
    LoopbackServer server;
};

TEST_F(WebRequestTest, GetCollectsTheBodyInMemory) {
    WebRequest request(Method::Get, server.Url("/hello"));
    request.SetTimeout(120);
    request.Send();
    // No frame has been stepped since Send, and the request does not count as done before that.
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(StepUntilDone(request));

    EXPECT_FALSE(request.IsNetworkError());
    EXPECT_FALSE(request.IsHttpError());
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(Text(request.Data()), "hello, 달보");
    // Counts bytes, not characters: the text has 9 characters but 7 + 2 * 3 = 13 bytes in UTF-8.
    EXPECT_EQ(request.DownloadedBytes(), std::string("hello, 달보").size());
    EXPECT_EQ(request.Progress(), 1.0f);
    // The server wrote the name with capitals, so this also checks that the lookup ignores case.
    EXPECT_EQ(request.GetResponseHeader("content-type"), "text/plain; charset=utf-8");
}

// The code and the body are those of the target page; the redirect's own status is not what the
// caller sees.
TEST_F(WebRequestTest, RedirectIsFollowed) {
    WebRequest request(Method::Get, server.Url("/redirect"));
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(Text(request.Data()), "hello, 달보");
}

// /hop redirects to /headers. The list keeps repeated names as separate entries in order, while a
// lookup by name gives the last one, here "two".
TEST_F(WebRequestTest, TheHeadersAreTheFinalAnswersInArrivalOrder) {
    WebRequest request(Method::Get, server.Url("/hop"));
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    std::vector<std::string> parts;
    for (const auto& [name, value] : request.ResponseHeaders()) {
        EXPECT_NE(name, "X-Hop");  // the redirect's own
        EXPECT_NE(name, "Location");
        if (name == "X-Part") parts.push_back(value);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(request.GetResponseHeader("x-part"), "two");
    // The length of "parts", the final page's body. A name that did not arrive gives an empty
    // string.
    EXPECT_EQ(request.GetResponseHeader("Content-Length"), "5");
    EXPECT_EQ(request.GetResponseHeader("X-Absent"), "");
}

TEST_F(WebRequestTest, ProgressRisesToOneWhileALargeBodyArrives) {
    WebRequest request(Method::Get, server.Url("/big"));
    request.Send();
    std::vector<float> seenProgress;
    ASSERT_TRUE(StepUntil([&] {
        // Recorded before IsDone() is asked, so the last entry is the progress of the finished
        // request.
        seenProgress.push_back(request.Progress());
        return request.IsDone();
    }));
    // Equal neighbours pass, as a frame may bring nothing new. Together with a first value of at
    // least 0 and a last of 1, this keeps the whole series between 0 and 1.
    EXPECT_TRUE(std::is_sorted(seenProgress.begin(), seenProgress.end()));
    EXPECT_GE(seenProgress.front(), 0.0f);
    EXPECT_EQ(seenProgress.back(), 1.0f);
    std::vector<std::uint8_t> body = request.Data();
    ASSERT_EQ(body.size(), std::size_t{8} << 20);
    // Samples 2050 of the 8388608 bytes. The odd step shares no factor with a power of two, so the
    // samples fall on shifting places within blocks of such sizes.
    for (std::size_t i = 0; i < body.size(); i += 4093) ASSERT_EQ(body[i], PatternByte(i)) << i;
}

// /missing sends a body with its 404, /broken sends none, and /nowhere has no route, so httplib
// answers by itself. In each case the caller gets the status line as the error and no data.
TEST_F(WebRequestTest, HttpErrorsCarryTheStatusLineAndNoBody) {
    struct Case {
        const char* path;
        long code;
        const char* error;
    };
    for (Case c : {Case{"/missing", 404, "HTTP/1.1 404 Not Found"}, Case{"/broken", 503, "HTTP/1.1 503 Service Unavailable"},
                   Case{"/nowhere", 404, "HTTP/1.1 404 Not Found"}}) {
        SCOPED_TRACE(c.path);
        WebRequest request(Method::Get, server.Url(c.path));
        request.Send();
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_TRUE(request.IsHttpError());
        EXPECT_FALSE(request.IsNetworkError());
        EXPECT_EQ(request.ResponseCode(), c.code);
        EXPECT_EQ(request.Error(), c.error);
        EXPECT_TRUE(request.Data().empty());
    }
}

// The handler is still holding its answer when the timeout strikes, so no response exists;
// TearDown frees it afterwards.
TEST_F(WebRequestTest, AServerTooSlowForTheTimeoutGivesATimeoutText) {
    WebRequest request(Method::Get, server.Url("/slow"));
    request.SetTimeout(1);
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_THAT(request.Error(), HasSubstr("timeout"));
    EXPECT_TRUE(request.Data().empty());
}

// The error names host and port but not the path. With no answer received, the response code stays
// 0 and the failure counts as a network error only.
TEST_F(WebRequestTest, ARefusedConnectionNamesTheHost) {
    WebRequest request(Method::Get, "http://127.0.0.1:1/x");
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_FALSE(request.IsHttpError());
    EXPECT_EQ(request.Error(), "Cannot connect to host 127.0.0.1:1");
    EXPECT_EQ(request.ResponseCode(), 0);
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnce) {
    WebRequest request(Method::Get, server.Url("/slow"));
    request.Send();
    // Gives the request a few frames to get under way before it is aborted.
    Steps(3);
    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error(), "Request aborted");
    // The held answer may now arrive; it must neither replace the error nor fill in data.
    release = true;
    Steps(5);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_TRUE(request.Data().empty());
}

// An abort uses up the request even if it was never sent. Send then behaves as on a second call:
// it warns and leaves the error as it was.
TEST_F(WebRequestTest, AbortBeforeSendEndsTheRequestAndSendDoesNothing) {
    WebRequest request(Method::Get, server.Url("/hello"));
    request.Abort();
    EXPECT_TRUE(request.IsDone());
    LogCapture capture;
    request.Send();
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "is sent only once"));
}

TEST_F(WebRequestTest, UploadsReachTheServerWithTheirMethodAndContentType) {
    struct Case {
        Method method;
        const char* body;         // nullptr: no upload data
        const char* contentType;  // of the upload
        const char* seenMethod;
        const char* seenType;  // nullptr: no Content-Type header at all
    };
    // Holds no NUL, so strlen below finds the full 2097152 bytes. It outlives the loop, as its row
    // keeps only a pointer to it.
    const std::string large(2 << 20, 'x');  // beyond curl's size for an Expect: 100-continue round trip
    for (Case c : {Case{Method::Post, R"({"a":1})", "application/json; charset=utf-8", "POST", "application/json; charset=utf-8"},
                   Case{Method::Post, nullptr, "", "POST", nullptr},
                   Case{Method::Put, "put text", "text/plain", "PUT", "text/plain"},
                   Case{Method::Put, large.c_str(), "application/octet-stream", "PUT", "application/octet-stream"},
                   Case{Method::Delete, nullptr, "", "DELETE", nullptr},
                   Case{Method::Get, nullptr, "", "GET", nullptr}}) {
        SCOPED_TRACE(c.seenMethod + std::string(" ") + (c.body ? std::to_string(std::strlen(c.body)) : "no body"));
        WebRequest request(c.method, server.Url("/record"));
        // Skipped for a null body, so these rows test a request without any upload data and not
        // one with empty data.
        if (c.body) request.SetUploadData(Bytes(c.body), c.contentType);
        request.Send();
        ASSERT_TRUE(StepUntilDone(request));
        // An ASSERT, because after a failed request the record would still hold the previous row's
        // values.
        ASSERT_EQ(request.Error(), "");
        EXPECT_EQ(Text(request.Data()), "recorded");
        std::lock_guard lock(seen.mutex);
        EXPECT_EQ(seen.method, c.seenMethod);
        EXPECT_EQ(seen.body, c.body ? c.body : "");
        // The POST without a body matters most here: curl gives a POST the form content type by
        // default, and the server must not see one that was never set.
        EXPECT_EQ(seen.hasContentType, c.seenType != nullptr);
        if (c.seenType) {
            EXPECT_EQ(seen.contentType, c.seenType);
        }
        EXPECT_FALSE(seen.hasExpect);
    }
}

// httplib serves HEAD from the route registered for GET. The answer describes a body that never
// follows, and the request must not take that for an error.
TEST_F(WebRequestTest, HeadAnswersTheStatusWithoutBody) {
    WebRequest request(Method::Head, server.Url("/hello"));
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_TRUE(request.Data().empty());
}

// Names are matched without regard to case, so "x-token" replaces "X-Token". The server reads the
// first value of a name, so it would see "first" if both had been sent.
TEST_F(WebRequestTest, HeadersAreSentAndTheLastValueOfANameWins) {
    WebRequest request(Method::Get, server.Url("/record"));
    request.SetRequestHeader("X-Token", "first");
    request.SetRequestHeader("x-token", "second");
    request.SetRequestHeader("Content-Type", "text/special");
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.token, "second");
    EXPECT_EQ(seen.contentType, "text/special");
}

// Refused are a line break in a value, a colon in a name and an empty name, with one log line for
// each. The first two would otherwise both arrive as some X-Token header.
TEST_F(WebRequestTest, HeadersThatWouldSplitTheRequestAreRefused) {
    WebRequest request(Method::Get, server.Url("/record"));
    LogCapture capture;
    request.SetRequestHeader("X-Token", "a\r\nX-Injected: yes");
    request.SetRequestHeader("X-Token: b", "c");
    request.SetRequestHeader("", "d");
    EXPECT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is refused"));
    // A refused header does not spoil the request: it can still be sent and completes without the
    // header.
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    std::lock_guard lock(seen.mutex);
    EXPECT_FALSE(seen.hasToken);
}

// No frame is stepped after Send, so the verdict has to come from the address alone. Port 99999
// counts as malformed, and the line break in the last row appears as "?" to keep the message on
// one line.
TEST_F(WebRequestTest, BadAddressesEndAtSendWithoutTouchingTheNetwork) {
    struct Case {
        const char* url;
        const char* error;
    };
    for (Case c : {Case{"not a url", "Malformed URL: not a url"}, Case{"", "Malformed URL: "},
                   Case{"http://", "Malformed URL: http://"},
                   Case{"file:///etc/passwd", "Unsupported URL scheme (http and https only): file:///etc/passwd"},
                   Case{"ftp://127.0.0.1/x", "Unsupported URL scheme (http and https only): ftp://127.0.0.1/x"},
                   Case{"http://127.0.0.1:99999/", "Malformed URL: http://127.0.0.1:99999/"},
                   Case{"http://a\nb/", "Malformed URL: http://a?b/"}}) {
        SCOPED_TRACE(c.url);
        WebRequest request(Method::Get, c.url);
        request.Send();
        EXPECT_TRUE(request.IsDone());
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_EQ(request.Error(), c.error);
    }
}

// A raw blank would split the request line. httplib decodes the path before it matches the route,
// so getting the same text back shows that it was escaped once and not twice.
TEST_F(WebRequestTest, SpacesAndKoreanInAPathAreEncoded) {
    server.Routes().Get(R"(/files/(.+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.matches[1].str(), "text/plain");
    });
    WebRequest request(Method::Get, server.Url("/files/달보 1.zip"));
    request.Send();
    ASSERT_TRUE(StepUntilDone(request));
    ASSERT_EQ(request.Error(), "");
    EXPECT_EQ(Text(request.Data()), "달보 1.zip");
}

TEST_F(WebRequestTest, SettingsAreFixedOnceSent) {
    WebRequest request(Method::Get, server.Url("/record"));
    request.Send();
    // Opened after Send, so the warning found below comes from the late header.
    LogCapture capture;
    request.SetRequestHeader("X-Token", "late");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already sent"));
    ASSERT_TRUE(StepUntilDone(request));
    std::lock_guard lock(seen.mutex);
    EXPECT_FALSE(seen.hasToken);
}

TEST_F(WebRequestTest, ManyRequestsAtOnceAllComplete) {
    std::vector<std::unique_ptr<WebRequest>> requests;
    // Five at once, as many as the application runs; the loopback server's listen backlog is small.
    for (int i = 0; i < 5; ++i) {
        // Requests 0 and 3 ask for the missing page and 1, 2 and 4 for the good one. Mixing them
        // shows a result delivered to the wrong request.
        requests.push_back(std::make_unique<WebRequest>(Method::Get, server.Url(i % 3 ? "/hello" : "/missing")));
        requests.back()->Send();
    }
    ASSERT_TRUE(StepUntil([&] { return std::ranges::all_of(requests, [](auto& r) { return r->IsDone(); }); }));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i]->ResponseCode(), i % 3 ? 200 : 404) << i;
}

TEST_F(WebRequestTest, StoppingTheNetworkThreadAbortsWhatRunsAndTheNextSendStartsItAgain) {
    WebRequest running(Method::Get, server.Url("/slow"));
    running.Send();
    Steps(2);
    net::StopNetworkThread();
    // The stop ends the transfer, and the request is then stepped until it reports the abort. Its
    // handler is still held, so the end cannot come from an answer.
    ASSERT_TRUE(StepUntilDone(running));
    EXPECT_EQ(running.Error(), "Request aborted");

    // Nothing restarts the thread explicitly; Send has to do that.
    WebRequest next(Method::Get, server.Url("/hello"));
    next.Send();
    ASSERT_TRUE(StepUntilDone(next));
    EXPECT_EQ(Text(next.Data()), "hello, 달보");
}

TEST_F(WebRequestTest, ARequestDestroyedWhileRunningStopsQuietly) {
    auto request = std::make_unique<WebRequest>(Method::Get, server.Url("/slow"));
    request->Send();
    Steps(2);
    // Destroyed without an Abort while its transfer runs. Releasing the handler afterwards lets
    // the answer come for a request that no longer exists, and the frames give any leftover
    // callback time to run.
    request.reset();
    release = true;
    Steps(5);
    // The next request on the same thread still works.
    WebRequest next(Method::Get, server.Url("/hello"));
    next.Send();
    ASSERT_TRUE(StepUntilDone(next));
    EXPECT_EQ(next.ResponseCode(), 200);
}

// A plain TEST without the NetTest fixture, so no engine is set up for it. The request must end
// inside Send, as there are no frames that could finish it later.
TEST(WebRequestWithoutEngine, EndsAtSendSayingWhy) {
    WebRequest request(Method::Get, "http://127.0.0.1:1/");
    request.Send();
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_THAT(request.Error(), HasSubstr("No engine is running"));
}

}  // namespace
}  // namespace engine::test
