#pragma once
// The desktop's web view: pages are fetched with the engine's web requests (or read from disk
// for "file://" addresses), laid out by litehtml and drawn by the engine itself on a canvas of
// their own over the application's screen, so they show in a window and headless alike.
// Scripts do not run: EvaluateJS reports that through the error callback and the log. An
// address that fails shows a short notice in the view besides the error callback.
// Main thread only; a running engine is needed.
#include "engine/web/WebView.h"

namespace engine {

class HtmlWebViewFactory final : public WebViewFactory {
public:
    // The canvas order the views are drawn at: above the application's own canvases.
    static constexpr int kSortingOrder = 30000;

    std::unique_ptr<WebView> Create(const WebViewSettings& settings) override;
};

}  // namespace engine
