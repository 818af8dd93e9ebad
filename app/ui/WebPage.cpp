#include "ui/WebPage.h"

#include "core/DalboVx.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ReferenceLayout.h"

#include <cmath>
#include <cstdlib>

namespace {
const engine::ComponentRegistration<Notice, PageView> kNotice("Notice", [](auto& type) {
    type.Field("webViewPanel", &Notice::webViewPanel);
});
const engine::ComponentRegistration<FAQ, PageView> kFaq("FAQ", [](auto& type) {
    type.Field("webViewPanel", &FAQ::webViewPanel).Field("topPanel", &FAQ::topPanel);
});

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

int WebPage::TopMargin(const engine::Screen& screen) {
    const engine::ScreenRect safe = screen.SafeArea();
    const int inset = static_cast<int>(std::abs(static_cast<float>(screen.Height()) - safe.height - std::abs(safe.y)));
    // The title bar is measured in canvas units, a unit being Width() / 800 pixels.
    return inset + screen.Width() * kTitleBarUnits / static_cast<int>(engine::kReferenceWidth);
}

void WebPage::OnOpen() {
    DalboVx& root = DalboVx::Instance();
    if (const engine::Screen* screen = engine::Platform().screen)
        root.SetWebViewMargins(viewName_, 0, TopMargin(*screen), 0, 0);
    const std::string address = Address();
    if (!IsWebAddress(address)) {
        engine::log::Error("The {0} address \"{1}\" from the server is not a web address (http or https); it is not opened",
                           what_, address);
        return;
    }
    root.OpenWebView(viewName_, address, nullptr, false);
}

void WebPage::OnClosing() { DalboVx::Instance().CloseWebView(viewName_); }

std::string Notice::Address() const {
    const VxNetwork::VersionInfoResult* version = GET::Version();
    return version ? version->bbs : std::string();
}

std::string FAQ::Address() const {
    const VxNetwork::VersionInfoResult* version = GET::Version();
    return version ? version->faq : std::string();
}
