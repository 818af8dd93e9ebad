/*
 * Keeps a map from names to handles, so an entry can outlast the view it points to. Find answers
 * null both for an unknown name and for a view that is gone; opening a view or setting its margins
 * then makes a new one through AddWebView, so margins may be set before the first opening.
 */
#include "ui/WebViewManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

WebViewInstance* WebViewManager::Find(const std::string& name) const {
    const auto it = webViewDic.find(name);
    return it == webViewDic.end() ? nullptr : it->second.Get();
}

WebViewInstance& WebViewManager::AddWebView(const std::string& name, int left, int top, int right, int bottom) {
    if (WebViewInstance* existing = Find(name)) {
        engine::log::Warning("{0} webview already exist.", name);
        return *existing;
    }
    engine::GameObject& object = engine::GameObject::Create("WebView_" + name);
    WebViewInstance& view = object.AddComponent<WebViewInstance>();
    // Switched off before the frame loop can start the component: the platform view must wait
    // until SetUrl has supplied the address.
    object.SetActive(false);
    view.SetMargins(left, top, right, bottom);
    // Assignment rather than insert, which would keep a dead handle left under this name.
    webViewDic[name] = view;
    engine::log::Info("{0} webview succeed to add.", name);
    return view;
}

bool WebViewManager::OpenWebView(const std::string& name, const std::string& url, WebViewInstance::LoadedCallback callback,
                                 bool transparent) {
    WebViewInstance* view = Find(name);
    if (!view) view = &AddWebView(name, 0, 0, 0, 0);
    // The address goes in before the switch-on, because starting the view reads it.
    view->SetUrl(url, std::move(callback), transparent);
    view->SetActive(true);
    return true;
}

bool WebViewManager::CloseWebView(const std::string& name) {
    const auto it = webViewDic.find(name);
    if (it == webViewDic.end()) return false;
    // A view already gone needs no release, but its entry is still erased and the answer is true.
    if (WebViewInstance* view = it->second.Get()) view->Release();
    webViewDic.erase(it);
    return true;
}

bool WebViewManager::SetWebViewMargins(const std::string& name, int left, int top, int right, int bottom) {
    WebViewInstance* view = Find(name);
    if (!view) view = &AddWebView(name, 0, 0, 0, 0);
    view->SetMargins(left, top, right, bottom);
    return true;
}

bool WebViewManager::SetWebViewMargins(const std::string& name, float left, float top, float right, float bottom) {
    WebViewInstance* view = Find(name);
    if (!view) view = &AddWebView(name, 0, 0, 0, 0);
    // The float arguments pick the overload taking fractions: a left of 0.1 means a tenth of the
    // screen's width, not pixels.
    view->SetMargins(left, top, right, bottom);
    return true;
}

int WebViewManager::GetProgress(const std::string& name) const {
    const WebViewInstance* view = Find(name);
    return view ? view->GetProgress() : 0;
}
