// The blocking GET of the network probe: no engine, no frames.
#include "support/LoopbackServer.h"
#include "engine/net/WebRequest.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

TEST(BlockingGetTest, AnswersStatusBodyAndErrorWithoutFrames) {
    LoopbackServer server;
    server.Routes().Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>ok</html>", "text/html"); });
    server.Routes().Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Routes().Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("gone", "text/plain");
    });
    server.Start();
    struct Case {
        std::string url;
        long status;
        const char* body;
        const char* error;
    };
    // An HTTP error keeps its status and body and puts the status line into the error. When no
    // answer arrives at all, as with the refused port or the malformed address, the status is 0,
    // the body is empty and only the error tells why.
    for (const Case& c : {Case{server.Url("/probe"), 200, "<html>ok</html>", ""}, Case{server.Url("/empty"), 204, "", ""},
                          Case{server.Url("/gone"), 404, "gone", "HTTP/1.1 404 Not Found"},
                          Case{"http://127.0.0.1:1/", 0, "", "Cannot connect to host 127.0.0.1:1"},
                          Case{"no address", 0, "", "Malformed URL: no address"}}) {
        SCOPED_TRACE(c.url);
        net::BlockingResponse response = net::BlockingGet(c.url, 10);
        EXPECT_EQ(response.statusCode, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
    }
}

TEST(BlockingGetTest, TimesOut) {
    LoopbackServer server;
    // Atomic because the handler reads it on a server thread while the test thread sets it.
    std::atomic<bool> release = false;
    server.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        while (!release) std::this_thread::yield();
        res.set_content("late", "text/plain");
    });
    server.Start();
    // The handler holds its answer back until release is set, so the limit of 1 is what ends this
    // call.
    net::BlockingResponse response = net::BlockingGet(server.Url("/slow"), 1);
    // Set before the checks and on every path, since the handler spins until it sees it.
    release = true;
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_THAT(response.error, HasSubstr("timeout"));
}

}  // namespace
}  // namespace engine::test
