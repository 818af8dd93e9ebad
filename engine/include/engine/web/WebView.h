#pragma once
// An embedded web view: a browser view laid over the application's screen, between margins
// measured in screen pixels from the screen's edges. The desktop draws pages itself
// (HtmlWebView.h); a phone build puts its platform's view behind the same interface and
// installs its factory in Platform().webViews. Main thread only; callbacks run on the main
// thread, during a frame.
#include <functional>
#include <memory>
#include <string>

namespace engine {

// What a view tells its owner. Each may be empty.
struct WebViewCallbacks {
    std::function<void(const std::string& message)> onMessage;  // a message the page posted
    std::function<void(const std::string& error)> onError;      // a load failed, a script cannot run
    std::function<void(const std::string& status)> onHttpError;  // the answer's status code, e.g. "404"
    std::function<void(const std::string& url)> onLoaded;       // a page has finished loading
    std::function<void(const std::string& url)> onStarted;      // a page has started loading
};

struct WebViewSettings {
    WebViewCallbacks callbacks;
    bool transparent = false;  // the page's background lets the application show through
    std::string userAgent;     // empty: the view's own
};

// Pixels between the view and the screen's left, top, right and bottom edges.
struct WebViewMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const WebViewMargins&) const = default;
};

class WebView {
public:
    virtual ~WebView() = default;
    virtual void SetMargins(const WebViewMargins& margins) = 0;
    virtual void SetVisibility(bool visible) = 0;
    virtual bool Visible() const = 0;
    // Starts loading `url` (http, https or file); the callbacks report how it goes.
    virtual void LoadUrl(const std::string& url) = 0;
    // Runs a script in the page, where the view can (RunsScripts).
    virtual void EvaluateJS(const std::string& script) = 0;
    virtual bool RunsScripts() const = 0;
    // 0..100 of the page now loading; 100 once loaded.
    virtual int Progress() const = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    virtual std::unique_ptr<WebView> Create(const WebViewSettings& settings) = 0;
};

}  // namespace engine
