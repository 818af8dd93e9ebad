// The desktop web view behind the engine's web-view interface: loading reports, errors, margins.
#include "support/LoopbackServer.h"
#include "support/TempDirectory.h"
#include "../ui/UiTest.h"
#include "engine/core/Log.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/Platform.h"
#include "engine/web/HtmlWebView.h"
#include "web/HtmlPage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {
namespace {

// Serves two pages from a loopback server and writes all four callbacks into one list, each with
// its own prefix, so the tests check the kind of report, its text and its order together.
class HtmlWebViewTest : public UiTest {
protected:
    HtmlWebViewTest() {
        server.Routes().Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body><h1>공지</h1><a href=\"/other.html\">다른 쪽</a></body></html>", "text/html");
        });
        server.Routes().Get("/other.html", [](const httplib::Request& request, httplib::Response& response) {
            // Answers with the User-Agent it received, so the shown text reveals what the view
            // sent.
            response.set_content("<p>" + request.get_header_value("User-Agent") + "</p>", "text/html");
        });
        server.Start();
        // The settings are complete before a test hands them to the factory, so each view is
        // created with this agent and these callbacks.
        settings.userAgent = "DalboTest/1";
        settings.callbacks.onStarted = [this](const std::string& url) { events.push_back("started " + url); };
        settings.callbacks.onLoaded = [this](const std::string& url) { events.push_back("loaded " + url); };
        settings.callbacks.onError = [this](const std::string& error) { events.push_back("error " + error); };
        settings.callbacks.onHttpError = [this](const std::string& status) { events.push_back("http " + status); };
    }

    // Steps frames until `count` reports have come; the loopback server works in real time,
    // so each frame leaves it a moment (about 20 s at most in all).
    void WaitForEvents(std::size_t count) {
        // Running out of turns is not reported here; callers have to check the events themselves.
        for (int i = 0; i < 40000 && events.size() < count; ++i) {
            Step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    // Null means that no page object can be found by that path, which is how the tests recognise a
    // hidden view.
    static web::HtmlPage* ShownPage() {
        GameObject* page = GameObject::Find("HtmlWebView/Page");
        return page ? page->GetComponent<web::HtmlPage>() : nullptr;
    }

    LoopbackServer server;
    DesktopScreen screen{1080, 1728};
    // Takes the address of the screen declared above it; being declared later, it is destroyed
    // first.
    PlatformInstall<&PlatformServices::screen> screenInstalled{&screen};
    HtmlWebViewFactory factory;
    WebViewSettings settings;
    std::vector<std::string> events;
};

TEST_F(HtmlWebViewTest, APageLoadsWithStartedLoadedAndFullProgressAndShowsOnlyWhenVisible) {
    const auto view = factory.Create(settings);
    EXPECT_EQ(view->Progress(), 0);
    view->LoadUrl(server.Url("/page.html"));
    // A load gives two reports: started, then the outcome.
    WaitForEvents(2);
    EXPECT_EQ(events, (std::vector<std::string>{"started " + server.Url("/page.html"), "loaded " + server.Url("/page.html")}));
    EXPECT_EQ(view->Progress(), 100);
    EXPECT_EQ(ShownPage(), nullptr) << "hidden until made visible";
    view->SetVisibility(true);
    ASSERT_NE(ShownPage(), nullptr);
    EXPECT_NE(ShownPage()->PlainText().find("공지"), std::string::npos);
}

TEST_F(HtmlWebViewTest, ALinkTappedLoadsInsideTheViewWithTheViewsUserAgent) {
    const auto view = factory.Create(settings);
    // The page must be visible to be drawn, and the link has to be drawn for the tap to know its
    // place.
    view->SetVisibility(true);
    view->LoadUrl(server.Url("/page.html"));
    WaitForEvents(2);
    const DrawList list = Draw();
    const DrawText* link = nullptr;
    for (const DrawCommand& command : list.Commands())
        if (const auto* text = std::get_if<DrawText>(&command); text && text->text == "다른") link = text;
    ASSERT_NE(link, nullptr);
    Down(link->rect.Center());
    Up(link->rect.Center());
    // Two reports come from the first page and two from the linked one, so index 3 is the second
    // page's outcome.
    WaitForEvents(4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3], "loaded " + server.Url("/other.html"));
    EXPECT_NE(ShownPage()->PlainText().find("DalboTest/1"), std::string::npos);
}

TEST_F(HtmlWebViewTest, FailuresReachTheirCallbacksAndShowANotice) {
    TempDirectory folder;
    struct Case {
        std::string url;
        std::string report;
    } cases[] = {
        {server.Url("/missing.html"), "http 404"},
        {"http://127.0.0.1:1/x.html", "error Cannot connect to host 127.0.0.1:1"},
        {"ftp://127.0.0.1/x.html", "error Unsupported URL scheme (http, https and file only): ftp://127.0.0.1/x.html"},
        {"file://" + (folder / "none.html").string(), "error Cannot read the file of file://" + (folder / "none.html").string()},
    };
    for (const Case& c : cases) {
        events.clear();
        // Each case gets a fresh view that ends with its turn, so ShownPage finds the notice of
        // this case and not an earlier one.
        const auto view = factory.Create(settings);
        view->SetVisibility(true);
        view->LoadUrl(c.url);
        WaitForEvents(2);
        // Exactly one report follows the start. A status such as 404 goes to the HTTP callback,
        // while connection, scheme and file failures go to the error callback.
        ASSERT_EQ(events.size(), 2u) << c.url;
        EXPECT_EQ(events[0], "started " + c.url);
        EXPECT_EQ(events[1], c.report);
        ASSERT_NE(ShownPage(), nullptr);
        const std::string shown = ShownPage()->PlainText();
        // Either of the two notices is accepted; the test does not fix which failure shows which.
        EXPECT_TRUE(shown.find("페이지를 열 수 없어요") != std::string::npos ||
                    shown.find("인터넷 연결을 확인해 주세요") != std::string::npos)
            << c.url;
    }
}

TEST_F(HtmlWebViewTest, AFileAddressWithBlanksIsRead) {
    TempDirectory folder;
    std::filesystem::create_directories(folder / "my pages");
    WriteFile(folder / "my pages/notice.html", "<p>안녕</p>");
    const auto view = factory.Create(settings);
    const std::string url = "file://" + (folder / "my pages/notice.html").string();
    std::string escaped = url;
    // Replaces one blank at a time and ends when none is found; the inserted text holds no blank,
    // so the loop cannot run on.
    for (std::size_t at; (at = escaped.find(' ')) != std::string::npos;) escaped.replace(at, 1, "%20");
    view->LoadUrl(escaped);
    // There is no waiting: a file is read and both reports are made within LoadUrl.
    ASSERT_EQ(events.size(), 2u);
    // The report keeps the address as it was passed in, with the blanks still escaped.
    EXPECT_EQ(events[1], "loaded " + escaped);
}

TEST_F(HtmlWebViewTest, AScriptIsNotRunAndSaysSoThroughTheErrorCallbackAndTheLog) {
    const auto view = factory.Create(settings);
    LogCapture capture;
    // The refusal comes within the call, with no page loaded. The callback gets only the reason,
    // and the log also names the script.
    view->EvaluateJS("window.location='x'");
    EXPECT_EQ(events, std::vector<std::string>{"error Scripts cannot run in this web view"});
    EXPECT_TRUE(capture.Contains("Scripts cannot run in this web view; the script is not run: window.location='x'"));
}

TEST_F(HtmlWebViewTest, MarginsInScreenPixelsPlaceTheViewOnTheCanvas) {
    const auto view = factory.Create(settings);
    view->SetVisibility(true);
    // 1080 x 1728 pixels show the 800 x 1280 canvas at 1.35 pixels per canvas unit.
    view->SetMargins({0, 270, 135, 0});
    GameObject* page = GameObject::Find("HtmlWebView/Page");
    ASSERT_NE(page, nullptr);
    const Rect rect = page->GetRectTransform()->GetRect();
    // The right margin of 135 pixels is 135 / 1.35 = 100 units, leaving 700 of 800. The top margin
    // of 270 pixels is 200 units, leaving 1080 of 1280.
    EXPECT_NEAR(rect.width, 700, 0.01);
    EXPECT_NEAR(rect.height, 1080, 0.01);
    // The top margin alone moves the upper edge, by 200 units downwards; the lower edge stays at
    // 0.
    EXPECT_NEAR(page->GetRectTransform()->OffsetMax().y, -200, 0.01);
    EXPECT_NEAR(page->GetRectTransform()->OffsetMin().y, 0, 0.01);
}

TEST_F(HtmlWebViewTest, DestroyingTheViewRemovesItsObject) {
    {
        // The inner block ends the view's lifetime, and with it the view's hold on its object.
        const auto view = factory.Create(settings);
        view->SetVisibility(true);
        EXPECT_NE(ShownPage(), nullptr);
    }
    // The object is looked for only after one more frame, so its removal need not be immediate.
    Step(kFrame);
    EXPECT_EQ(GameObject::Find("HtmlWebView"), nullptr);
}

}  // namespace
}  // namespace engine::test
