// The notice page with the sample kit's notice served by the content server: the desktop web
// view loads it below the page's title bar on a notched 1080 x 2400 screen, and it scrolls by
// dragging.
#include "support/KitCatalogueFixture.h"
#include "support/SourceResources.h"
#include "core/DalboVx.h"
#include "ui/BaseUI.h"
#include "ui/UiTemplates.h"
#include "ui/WebViewManager.h"
#include "web/HtmlPage.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPass.h"
#include "engine/ui/UiQueries.h"
#include "engine/web/HtmlWebView.h"

#include <cstdlib>

namespace {

class NoticePageWithKitTest : public KitCatalogueTest {
protected:
    NoticePageWithKitTest() {
        screen.SetSafeAreaInsets({0, 90, 0, 0});
        engine::SetBuiltinResourcesFolder(SourceResourcesFolder());
    }
    ~NoticePageWithKitTest() override {
        WebViewManager::DestroyInstance();
        DalboVx::DestroyInstance();
    }
    static engine::web::HtmlPage* ShownPage() {
        engine::GameObject* object = engine::GameObject::Find("HtmlWebView/Page");
        return object ? object->GetComponent<engine::web::HtmlPage>() : nullptr;
    }

    engine::DesktopScreen screen{1080, 2400};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::HtmlWebViewFactory webViews;
    engine::PlatformInstall<&engine::PlatformServices::webViews> webViewsInstalled{&webViews};
};

TEST_F(NoticePageWithKitTest, TheServedNoticeLoadsUnderTheTitleBarAndScrollsByDragging) {
    VxNetwork::VersionInfoResult version;
    version.bbs = "http://127.0.0.1:" + std::to_string(server->Port()) + "/files/pages/notice.html";
    DalboVx::Instance().SetAppVersionInfo(version);
    engine::GameObject& canvas = engine::GameObject::Create("MainCanvas", engine::TransformKind::Rect);
    canvas.AddComponent<engine::Canvas>();
    ASSERT_NE(UiTemplates::Instantiate("UI/Setting/Notice", &canvas), nullptr);
    ASSERT_TRUE(StepUntil([] { return ShownPage() && ShownPage()->PlainText().find("공지사항") != std::string::npos; }));
    engine::web::HtmlPage& page = *ShownPage();
    EXPECT_NE(page.PlainText().find("예약 통화 시간표"), std::string::npos);
    // 90 pixels of notch and the 120-unit bar (162 pixels): the view starts 252 pixels down.
    EXPECT_EQ(WebViewManager::Instance().Find("noticeWebView")->Margins(), (engine::WebViewMargins{0, 252, 0, 0}));
    const engine::Rect shown = engine::ScreenRect(page.GetGameObject());
    EXPECT_NEAR(shown.y, 252 * 800.0f / 1080, 0.5f);

    engine::DrawList drawn;  // a frame drawn: the page is laid out at its width
    engine::DrawUi(drawn);
    ASSERT_GT(page.MaxScrollY(), 0) << "the kit's notice is longer than the screen";
    // DALBO_SCREENSHOT_DIR=DIR keeps the page as drawn (notice-page.png), to look at.
    if (const char* folder = std::getenv("DALBO_SCREENSHOT_DIR")) {
        engine::PixelCanvas picture(1080, 2400);
        engine::Renderer().Draw(drawn, picture);
        std::string error;
        EXPECT_TRUE(picture.ToScreenshot().SavePng(std::filesystem::path(folder) / "notice-page.png", error)) << error;
    }
    engine::InputFeed& input = engine.GetInputFeed();
    const engine::Vector2 from = shown.Center();
    input.PointerDown(0, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
        input.PointerMove(0, from + engine::Vector2{0, -50.0f * static_cast<float>(i)});
        Step();
    }
    Step();
    input.PointerUp(0, from + engine::Vector2{0, -500});
    Step();
    EXPECT_GT(page.ScrollY(), 200);

    BaseUI::ReleaseTopView();
    Steps(40);
    EXPECT_EQ(ShownPage(), nullptr) << "the view goes with the page";
}

}  // namespace
