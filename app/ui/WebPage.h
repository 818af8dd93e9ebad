#pragma once
// A page that shows one web address of the server's version record in an embedded view under
// its title bar: the notice page `Notice` (view "noticeWebView", address `bbs`) and the FAQ page
// `FAQ` (view "faqWebView", address `faq`). The view opens with the page and closes as the page
// starts closing. Only web addresses (http, https) are opened; any other address from the
// server is refused with a log line. The view's top margin is the screen's top inset plus the
// 120-unit title bar, in screen pixels. Main thread only.
#include "ui/PageView.h"

#include <string>

namespace engine {
class Screen;
}

class WebPage : public PageView {
public:
    // Pixels between the screen's top edge and the view: the unsafe top band plus the title bar.
    static int TopMargin(const engine::Screen& screen);

    static constexpr int kTitleBarUnits = 120;

    engine::Handle<engine::GameObject> webViewPanel;

protected:
    WebPage(std::string viewName, std::string what) : viewName_(std::move(viewName)), what_(std::move(what)) {}
    // The page's address in the version record; empty when there is no record.
    virtual std::string Address() const = 0;

    void OnOpen() override;
    void OnClosing() override;

private:
    std::string viewName_;
    std::string what_;  // "notice", "FAQ": names the page in log lines
};

class Notice : public WebPage {
public:
    static constexpr const char* kViewName = "noticeWebView";
    Notice() : WebPage(kViewName, "notice") {}

protected:
    std::string Address() const override;
};

class FAQ : public WebPage {
public:
    static constexpr const char* kViewName = "faqWebView";
    FAQ() : WebPage(kViewName, "FAQ") {}

    engine::Handle<engine::GameObject> topPanel;

protected:
    std::string Address() const override;
};
