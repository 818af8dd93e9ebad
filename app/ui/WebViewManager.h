#pragma once
// The embedded web views by name. The application root makes the manager at start-up and
// forwards its operations (DalboVx::AddWebView ...), so pages use the root. Main thread only.
#include "core/Singleton.h"
#include "ui/WebViewInstance.h"

#include "engine/scene/Object.h"

#include <map>
#include <string>

class WebViewManager : public Singleton<WebViewManager> {
public:
    // The view of that name; a new one ("WebView_" + name, switched off, nothing native yet)
    // with these margins when there is none. An existing view is answered unchanged.
    WebViewInstance& AddWebView(const std::string& name, int left, int top, int right, int bottom);
    // Shows `url` in the view of that name (made with no margins when missing): switching it
    // on starts it. Always true.
    bool OpenWebView(const std::string& name, const std::string& url, WebViewInstance::LoadedCallback callback,
                     bool transparent);
    // Destroys the view at once and forgets the name; false for a name not recorded.
    bool CloseWebView(const std::string& name);
    // Screen pixels; the view is made when missing. Always true.
    bool SetWebViewMargins(const std::string& name, int left, int top, int right, int bottom);
    // Fractions of the screen's width (left, right) and height (top, bottom).
    bool SetWebViewMargins(const std::string& name, float left, float top, float right, float bottom);
    // The view's loading progress; 0 for a name not recorded or before its native view exists.
    int GetProgress(const std::string& name) const;

    // The view recorded under `name` (none once its object is gone).
    WebViewInstance* Find(const std::string& name) const;

private:
    std::map<std::string, engine::Handle<WebViewInstance>> webViewDic;
};
