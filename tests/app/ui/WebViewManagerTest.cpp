// The web views by name and what each view loads.
#include "support/AppTestEnvironment.h"
#include "FakeWebView.h"
#include "ui/WebViewManager.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

// Fixture that runs the manager on an engine of its own with a fake clock. A view switched on is
// started during a frame, so tests call Step() after opening and before looking into `views`.
class WebViewManagerTest : public AppTestEnvironment {
protected:
    ~WebViewManagerTest() override { WebViewManager::DestroyInstance(); }
    void Step() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
    // The reference stays valid for the whole test because the instance is destroyed in the
    // fixture's destructor and not earlier.
    WebViewManager& manager = WebViewManager::Instance();

    // Members are built in this order and destroyed in reverse: the screen must exist before it is
    // installed, and the clock before the engine that uses it.
    engine::DesktopScreen screen{1080, 1920};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeClock clock;
    engine::Engine engine{clock};
    FakeWebViewFactory views;
};

// Adding is idempotent by name: the second call returns the same object and ignores the new
// margins. An added view starts switched off.
TEST_F(WebViewManagerTest, AddingUnderAnExistingNameAnswersTheViewWithItsMargins) {
    engine::LogCapture log;
    WebViewInstance& first = manager.AddWebView("notice", 1, 2, 3, 4);
    EXPECT_TRUE(log.Contains("notice webview succeed to add."));
    EXPECT_EQ(first.GetGameObject().Name(), "WebView_notice");
    EXPECT_FALSE(first.GetGameObject().ActiveSelf());
    WebViewInstance& again = manager.AddWebView("notice", 9, 9, 9, 9);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Margins(), (engine::WebViewMargins{1, 2, 3, 4}));
    EXPECT_TRUE(log.Contains("notice webview already exist."));
    Step();
    EXPECT_TRUE(views.views.empty()) << "nothing native before the view is switched on";
}

// Opening adds the view if the name is new, with zero margins, and switches it on. The last
// argument arrives as the view's transparent setting.
TEST_F(WebViewManagerTest, OpeningANameNeverAddedMakesTheViewWithNoMarginsAndLoadsWithBlanksEscaped) {
    std::vector<std::string> reports;
    EXPECT_TRUE(manager.OpenWebView("faq", "http://127.0.0.1:8000/pages/my faq.html",
                                    [&](const std::string& text) { reports.push_back(text); }, true));
    Step();
    ASSERT_EQ(views.views.size(), 1u);
    const FakeWebViewRecord& view = *views.views[0];
    EXPECT_EQ(view.margins, engine::WebViewMargins{});
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(view.settings.transparent);
    EXPECT_EQ(view.loaded, std::vector<std::string>{"http://127.0.0.1:8000/pages/my%20faq.html"});

    // Loaded: the page is asked for its user agent, then the callback hears the address.
    view.settings.callbacks.onLoaded("http://127.0.0.1:8000/pages/my%20faq.html");
    EXPECT_EQ(view.scripts.size(), 1u);
    view.settings.callbacks.onError("boom");
    // Both outcomes go through the one callback, the address on success and the message on an
    // error, so the text is all the caller has to tell them apart.
    EXPECT_EQ(reports, (std::vector<std::string>{"http://127.0.0.1:8000/pages/my%20faq.html", "boom"}));

    // Switched off and on again, it is not started a second time.
    manager.Find("faq")->SetActive(false);
    manager.Find("faq")->SetActive(true);
    Step();
    EXPECT_EQ(views.views.size(), 1u);
}

// The callback is null here, so this also covers a finished load that nobody listens to.
TEST_F(WebViewManagerTest, AViewThatRunsNoScriptsIsNotAskedForItsUserAgent) {
    views.runsScripts = false;
    manager.OpenWebView("notice", "https://example.invalid/a.html", nullptr, false);
    Step();
    views.views[0]->settings.callbacks.onLoaded("https://example.invalid/a.html");
    EXPECT_TRUE(views.views[0]->scripts.empty());
}

TEST_F(WebViewManagerTest, ClosingForgetsTheNameAndDestroysTheViewAndReopeningMakesANewOne) {
    EXPECT_FALSE(manager.CloseWebView("never"));
    manager.OpenWebView("notice", "http://127.0.0.1/a.html", nullptr, false);
    Step();
    // 0 is the answer both for a view that has made no progress and, after closing, for a name
    // that is not known.
    EXPECT_EQ(manager.GetProgress("notice"), 0);
    views.views[0]->progress = 40;
    EXPECT_EQ(manager.GetProgress("notice"), 40);
    EXPECT_TRUE(manager.CloseWebView("notice"));
    EXPECT_TRUE(views.views[0]->destroyed);
    // No frame is run in between: the object must be gone as soon as CloseWebView() returns.
    EXPECT_EQ(engine::GameObject::Find("WebView_notice"), nullptr);
    EXPECT_EQ(manager.GetProgress("notice"), 0);
    EXPECT_FALSE(manager.CloseWebView("notice"));
    manager.OpenWebView("notice", "http://127.0.0.1/a.html", nullptr, false);
    Step();
    // The factory keeps the record of the destroyed view, so two records mean that a new view was
    // made.
    EXPECT_EQ(views.views.size(), 2u);
}

TEST_F(WebViewManagerTest, MarginsInPixelsOrAsSharesOfTheScreenReachTheView) {
    // Float arguments are shares of the 1080 x 1920 screen, left and right of its width, top and
    // bottom of its height: 540, 480, 108 and 0. The whole numbers further down are pixels. The
    // name was not added before, so the call makes the view too.
    EXPECT_TRUE(manager.SetWebViewMargins("notice", 0.5f, 0.25f, 0.1f, 0.0f));
    EXPECT_EQ(manager.Find("notice")->Margins(), (engine::WebViewMargins{540, 480, 108, 0}));
    manager.OpenWebView("notice", "http://127.0.0.1/a.html", nullptr, false);
    Step();
    EXPECT_EQ(views.views[0]->margins, (engine::WebViewMargins{540, 480, 108, 0}));
    manager.SetWebViewMargins("notice", 0, 162, 0, 0);
    // A view already running gets the new margins at once, without another frame.
    EXPECT_EQ(views.views[0]->margins, (engine::WebViewMargins{0, 162, 0, 0}));
}

TEST_F(WebViewManagerTest, AddressesThatAreNotOnTheWebAndNamesThatLeaveTheResourcesAreRefused) {
    // Other schemes, one that merely begins like http, paths that climb out at the start or in the
    // middle, an absolute path, a backslash, and a file that is not .html.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "httpx://a/b.html", "../../etc/x.html",
                             "/etc/x.html", "pages/../../x.html", "pages\\x.html", "notes.txt"};
    for (const char* url : refused) {
        engine::LogCapture log;
        // The number of views made so far gives a fresh name in each round, so back() is the view
        // of this address. The view is made even when the address is refused; it just loads
        // nothing.
        const std::string name = std::string("view") + std::to_string(views.views.size());
        manager.OpenWebView(name, url, nullptr, false);
        Step();
        ASSERT_FALSE(views.views.empty());
        EXPECT_TRUE(views.views.back()->loaded.empty()) << url;
        EXPECT_TRUE(log.Contains(url)) << url;
    }
}

TEST_F(WebViewManagerTest, APackedPageIsCopiedFromTheResourcesWithItsPictureAndLoadedFromTheDataFolder) {
    const std::filesystem::path resources = dataDirectory.Path() / "resources";
    std::filesystem::create_directories(resources / "Pages");
    // The temporary stream is closed at the end of the statement, so the page is on disk before it
    // is opened.
    std::ofstream(resources / "Pages/help page.html") << "<p>도움말</p>";
    std::ofstream(resources / "Pages/help page.jpg") << "jpeg";
    const engine::ResourcesFolder* previous = engine::BuiltinResources();
    // The resources folder is shared beyond this test, so it is remembered here and put back at
    // the end. The path is copied so that restoring does not depend on the old object staying
    // alive.
    const std::filesystem::path previousFolder = previous ? previous->Folder() : std::filesystem::path();
    engine::SetBuiltinResourcesFolder(resources);

    manager.OpenWebView("help", "Pages/help page.html", nullptr, false);
    Step();
    const std::filesystem::path copied = engine::Platform().persistentDataPath / "Pages/help page.html";
    EXPECT_TRUE(std::filesystem::exists(copied));
    EXPECT_TRUE(std::filesystem::exists(engine::Platform().persistentDataPath / "Pages/help page.jpg"));
    std::string expected = "file://" + copied.string();
    // Escapes blanks anywhere in the path, the temporary folder's part included. The loop ends
    // because the replacement contains no blank.
    for (std::size_t at; (at = expected.find(' ')) != std::string::npos;) expected.replace(at, 1, "%20");
    EXPECT_EQ(views.views[0]->loaded, std::vector<std::string>{expected});

    engine::LogCapture log;
    manager.OpenWebView("gone", "Pages/gone.html", nullptr, false);
    Step();
    // The view is made although its page is missing, so it sits at index 1 with nothing loaded.
    EXPECT_TRUE(views.views[1]->loaded.empty());
    EXPECT_TRUE(log.Contains("gone.html is missing"));
    if (!previousFolder.empty()) engine::SetBuiltinResourcesFolder(previousFolder);
}

}  // namespace
