/*
 * Checks the connection probe against a local server. `GetHtmlFromUri` gives a block of 80
 * characters for an accepted answer and an empty string otherwise. `IsConnectedNetwork` takes its
 * address from the installed settings, so tests call `SetProbe` before it, and it logs a warning
 * when it says no.
 */
#include "core/AppSettings.h"
#include "network/NetworkProbe.h"

#include "support/LoopbackServer.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NetworkProbeTest : public ::testing::Test {
protected:
    NetworkProbeTest() {
        server.Routes().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            // A 204 answer has no body by definition, so none is set.
            if (response.status != 204) response.set_content("body of " + request.matches[1].str(), "text/html");
        });
        // Reads `page` when the request arrives, so a test can change the text between calls.
        server.Routes().Get("/page", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html; charset=utf-8");
        });
        server.Start();
    }
    // The settings are shared by the whole process, so the defaults are put back for the tests
    // that follow.
    ~NetworkProbeTest() override { AppSettings::Install(engine::Settings(AppSettings::Defaults())); }

    static void SetProbe(const std::string& url) {
        // An empty probe follows the server, which nothing answers here.
        AppSettings::Install(engine::Settings::Load(
            AppSettings::Defaults(),
            {std::nullopt, engine::MissingConfigFile::Skip, {}, {{"probe.url", url}, {"server.base_url", "http://127.0.0.1:1"}}}));
    }
    // `text` followed by NUL characters up to the block's length.
    static std::string Block(const std::string& text, std::size_t nuls) { return text + std::string(nuls, '\0'); }

    // Declared before `server` and so destroyed after it, since the `/page` route reads this
    // string.
    std::string page;
    engine::test::LoopbackServer server;
};

TEST_F(NetworkProbeTest, StatusesFrom200To298CountAndEveryOtherDoesNot) {
    struct Case {
        int status;
        std::string expected;
    };
    // `body of 200` has 11 characters, so 69 NULs fill it up to 80. An empty 204 still gives 80
    // NULs, which is not an empty string and therefore counts as connected. 299 is already outside
    // the range.
    for (const Case& c : {
             Case{200, Block("body of 200", 69)},
             Case{204, Block("", 80)},
             Case{250, Block("body of 250", 69)},
             Case{298, Block("body of 298", 69)},
             Case{299, ""},
             Case{304, ""},
             Case{404, ""},
             Case{500, ""},
         }) {
        const std::string url = server.Url("/status/" + std::to_string(c.status));
        EXPECT_EQ(VxNetwork::GetHtmlFromUri(url), c.expected) << c.status;
        SetProbe(url);
        engine::LogCapture log;
        EXPECT_EQ(VxNetwork::IsConnectedNetwork(), !c.expected.empty()) << c.status;
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "IsConnectedNetwork false"), c.expected.empty()) << c.status;
    }
}

TEST_F(NetworkProbeTest, TheResultIsTheBodysFirst80Characters) {
    page = std::string(200, 'a');
    EXPECT_EQ(VxNetwork::GetHtmlFromUri(server.Url("/page")), std::string(80, 'a'));
    // Characters, not bytes: a Korean character is three bytes and is never cut.
    std::string korean;
    // 100 letters make 300 bytes. A cut at 80 bytes would fall inside the 27th letter; the
    // expected result is 80 whole letters, or 240 bytes.
    for (int i = 0; i < 100; ++i) korean += "달";
    page = korean;
    std::string first80;
    for (int i = 0; i < 80; ++i) first80 += "달";
    EXPECT_EQ(VxNetwork::GetHtmlFromUri(server.Url("/page")), first80);
    page = "<html>";
    EXPECT_EQ(VxNetwork::GetHtmlFromUri(server.Url("/page")), Block("<html>", 74));
}

TEST_F(NetworkProbeTest, WithoutAServerTheProbeSaysNotConnected) {
    // Covers a port where nothing answers, text that is no address, a scheme other than HTTP, and
    // an empty address.
    for (const std::string url : {"http://127.0.0.1:1/", "not a url", "ftp://127.0.0.1/", ""}) {
        EXPECT_EQ(VxNetwork::GetHtmlFromUri(url), "") << url;
        SetProbe(url);
        engine::LogCapture log;
        EXPECT_FALSE(VxNetwork::IsConnectedNetwork()) << url;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "IsConnectedNetwork false")) << url;
    }
}

}  // namespace
