#pragma once
// One embedded web view, on a scene object of its own ("WebView_" + its name). The platform's
// view (engine::Platform().webViews) is made when the object is first switched on: it shows
// `_url` between the margins (screen pixels). A web address (http or https) is loaded as it is,
// blanks written "%20"; any other address with a scheme is refused with a log line. A name
// without a scheme is a page packed with the application: "<name>.html" with its optional
// "<name>.jpg" and "<name>.js" beside it, read from the application's own resources only (a
// name that would leave them is refused), copied into the data folder and loaded from there.
// Registered as "WebViewInstance"; main thread only.
#include "engine/scene/Component.h"
#include "engine/web/WebView.h"

#include <functional>
#include <memory>
#include <string>

class WebViewInstance : public engine::Component {
public:
    using LoadedCallback = std::function<void(const std::string&)>;

    // Before the view starts: what to show, who hears of loads and errors, and whether the
    // page's background lets the application show through.
    void SetUrl(const std::string& url, LoadedCallback callback, bool transparent);
    void SetMargins(int left, int top, int right, int bottom);
    // Fractions of the screen: left and right of its width, top and bottom of its height.
    void SetMargins(float left, float top, float right, float bottom);
    void SetActive(bool active);
    // The platform view's loading progress; 0 while there is none.
    int GetProgress() const;
    // Destroys the view's object (and the platform view) at once.
    void Release();

    const std::string& Url() const { return _url; }
    engine::WebViewMargins Margins() const { return {left, top, right, bottom}; }
    // The platform view, once started.
    engine::WebView* NativeView() const { return _webViewObject.get(); }

    std::string _url;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

protected:
    void Start() override;

private:
    void StartWebView();
    // The address to load for a packed page, after copying its files; empty when it cannot.
    std::string CopyPackedPage(const std::string& name) const;

    std::unique_ptr<engine::WebView> _webViewObject;
    LoadedCallback _loadedCallback;
    bool _transparent = false;
};
