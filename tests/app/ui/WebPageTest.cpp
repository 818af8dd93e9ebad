// The notice and FAQ pages: their view's margin under the title bar, the address they open.
#include "FakeWebView.h"
#include "support/UiTestEnvironment.h"
#include "ui/BaseUI.h"
#include "ui/WebPage.h"
#include "ui/WebViewManager.h"
#include "ui/UiTemplates.h"

#include "engine/platform/DesktopScreen.h"

namespace {

// The title bar is 120 units high, and a unit is the screen's width divided by 800: 1080 / 800 =
// 1.35 pixels, and 120 * 1.35 = 162. The top inset is added in plain pixels, 162 + 90 = 252. The
// height plays no part.
TEST(WebPageTopMarginTest, IsTheUnsafeTopBandPlusTheTitleBarInPixels) {
    struct Case {
        int width, height;
        engine::ScreenInsets insets;
        int top;
    } cases[] = {
        {1080, 1920, {}, 162},             // the whole screen is safe: 120 units of 1.35 pixels
        {1080, 2400, {0, 90, 0, 0}, 252},  // a 90-pixel notch above the bar
        {800, 1280, {}, 120},
        {1080, 2400, {0, 90, 0, 48}, 252},  // a gesture bar at the bottom changes nothing above
    };
    for (const Case& c : cases) {
        engine::DesktopScreen screen(c.width, c.height);
        screen.SetSafeAreaInsets(c.insets);
        EXPECT_EQ(WebPage::TopMargin(screen), c.top) << c.width << "x" << c.height << " top inset " << c.insets.top;
    }
}

class WebPageTest : public UiTestEnvironment {
protected:
    // The body of the destructor runs before the members are destroyed, so the manager lets go of
    // its web views while the factory `views` still exists.
    ~WebPageTest() override { WebViewManager::DestroyInstance(); }
    // Sets the addresses the pages take from the version info, the notice's first. It has to come
    // before the page is opened.
    void Version(const std::string& bbs, const std::string& faq) {
        VxNetwork::VersionInfoResult version;
        version.bbs = bbs;
        version.faq = faq;
        DalboVx::Instance().SetAppVersionInfo(version);
    }
    FakeWebViewFactory views;
};

TEST_F(WebPageTest, TheNoticeOpensTheServersAddressUnderItsBarAndClosesItsViewWithThePage) {
    Version("http://127.0.0.1:8000/files/pages/notice page.html", "http://127.0.0.1:8000/files/pages/faq.html");
    struct Case {
        const char* page;
        const char* view;
        std::string loaded;
    } cases[] = {{"Notice", Notice::kViewName, "http://127.0.0.1:8000/files/pages/notice%20page.html"},
                 {"FAQ", FAQ::kViewName, "http://127.0.0.1:8000/files/pages/faq.html"}};
    for (const Case& c : cases) {
        // Drops the records of the round before, so that index 0 is the view of this page.
        views.views.clear();
        engine::GameObject* page = UiTemplates::Instantiate(std::string("UI/Setting/") + c.page, mainCanvas);
        ASSERT_NE(page, nullptr);
        Frame();
        Frame();
        ASSERT_EQ(views.views.size(), 1u) << c.page;
        EXPECT_EQ(views.views[0]->loaded, std::vector<std::string>{c.loaded});
        // 120 pixels is the margin of an 800-pixel-wide screen without a notch.
        EXPECT_EQ(views.views[0]->margins, (engine::WebViewMargins{0, 120, 0, 0}));
        EXPECT_EQ(OpenViews(), 1u);
        BaseUI::ReleaseTopView();
        // Checked before any time is run: the web view must be gone while the page itself is still
        // closing.
        EXPECT_TRUE(views.views[0]->destroyed) << "the view goes as the page starts closing";
        EXPECT_EQ(WebViewManager::Instance().Find(c.view), nullptr);
        RunFor(0.6);
        EXPECT_EQ(OpenViews(), 0u);
    }
}

// The page is stricter than the manager, which also opens packed pages by a relative name: an
// address from the server has to be http or https, and an empty one is refused as well.
TEST_F(WebPageTest, AnAddressFromTheServerThatIsNotOnTheWebIsRefused) {
    for (const char* address : {"file:///data/data/save/appData", "../../save/appData.html", ""}) {
        Version(address, address);
        views.views.clear();
        engine::LogCapture log;
        UiTemplates::Instantiate("UI/Setting/Notice", mainCanvas);
        Frame();
        Frame();
        // A loop instead of an index, so the check holds whether the page made no view at all or
        // made one that loaded nothing.
        for (const auto& view : views.views) EXPECT_TRUE(view->loaded.empty()) << address;
        EXPECT_TRUE(log.Contains("is not a web address (http or https); it is not opened")) << address;
        BaseUI::ReleaseTopView();
        RunFor(0.6);
    }
}

}  // namespace
