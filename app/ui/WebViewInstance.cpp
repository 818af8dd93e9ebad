#include "ui/WebViewInstance.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

const engine::ComponentRegistration<WebViewInstance> kWebViewInstance("WebViewInstance");

// The script that asks the page for its browser's name; the answer is a page message, which
// the view ignores.
constexpr const char* kUserAgentScript = "window.postMessage('ua=' + navigator.userAgent, '*')";

std::string WithEscapedBlanks(std::string url) {
    for (std::size_t at = 0; (at = url.find(' ', at)) != std::string::npos; at += 3) url.replace(at, 1, "%20");
    return url;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "scheme:" before any "/" or "?": an address, not a packed page's name.
bool HasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    return colon != std::string::npos && url.find_first_of("/?#") > colon;
}

// A packed page's name: relative, inside the resources, "/"-separated, ending in ".html".
bool IsPackedPageName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".html") != 0) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void WebViewInstance::SetUrl(const std::string& url, LoadedCallback callback, bool transparent) {
    _url = url;
    _loadedCallback = std::move(callback);
    _transparent = transparent;
}

void WebViewInstance::SetMargins(int leftMargin, int topMargin, int rightMargin, int bottomMargin) {
    left = leftMargin;
    top = topMargin;
    right = rightMargin;
    bottom = bottomMargin;
    if (_webViewObject) _webViewObject->SetMargins(Margins());
}

void WebViewInstance::SetMargins(float leftShare, float topShare, float rightShare, float bottomShare) {
    const engine::Screen* screen = engine::Platform().screen;
    const float width = screen ? static_cast<float>(screen->Width()) : 0;
    const float height = screen ? static_cast<float>(screen->Height()) : 0;
    SetMargins(static_cast<int>(leftShare * width), static_cast<int>(topShare * height), static_cast<int>(rightShare * width),
               static_cast<int>(bottomShare * height));
}

void WebViewInstance::SetActive(bool active) { GetGameObject().SetActive(active); }

int WebViewInstance::GetProgress() const { return _webViewObject ? _webViewObject->Progress() : 0; }

void WebViewInstance::Release() { engine::DestroyImmediate(&GetGameObject()); }

void WebViewInstance::Start() { StartWebView(); }

void WebViewInstance::StartWebView() {
    engine::WebViewFactory* factory = engine::Platform().webViews;
    if (!factory) {
        engine::log::Error("No web view on this device; {0} is not shown", _url);
        return;
    }
    engine::WebViewSettings settings;
    settings.transparent = _transparent;
    // Each callback reaches this instance only while it lives; the view goes with it.
    const engine::Handle<WebViewInstance> self(*this);
    settings.callbacks.onError = [self](const std::string& error) {
        if (WebViewInstance* instance = self.Get(); instance && instance->_loadedCallback) instance->_loadedCallback(error);
    };
    settings.callbacks.onLoaded = [self](const std::string& url) {
        WebViewInstance* instance = self.Get();
        if (!instance) return;
        if (instance->_webViewObject && instance->_webViewObject->RunsScripts())
            instance->_webViewObject->EvaluateJS(kUserAgentScript);
        if (instance->_loadedCallback) instance->_loadedCallback(url);
    };
    _webViewObject = factory->Create(settings);
    _webViewObject->SetMargins(Margins());
    _webViewObject->SetVisibility(true);

    if (StartsWith(_url, "http")) {
        if (!StartsWith(_url, "http://") && !StartsWith(_url, "https://")) {
            engine::log::Error("The web view opens web addresses (http, https) only; {0} is not opened", _url);
            return;
        }
        _webViewObject->LoadUrl(WithEscapedBlanks(_url));
        return;
    }
    if (HasScheme(_url)) {
        engine::log::Error("The web view opens web addresses (http, https) only; {0} is not opened", _url);
        return;
    }
    const std::string address = CopyPackedPage(_url);
    if (!address.empty()) _webViewObject->LoadUrl(address);
}

std::string WebViewInstance::CopyPackedPage(const std::string& name) const {
    const engine::ResourcesFolder* resources = engine::BuiltinResources();
    if (!IsPackedPageName(name) || !resources) {
        engine::log::Error("{0} is not a page packed with the application; the web view stays empty", name);
        return {};
    }
    const std::string stem = name.substr(0, name.size() - 5);
    std::filesystem::path page;
    for (const char* extension : {".jpg", ".js", ".html"}) {
        const std::string relative = stem + extension;
        const std::filesystem::path source = resources->Folder() / relative;
        const std::filesystem::path destination = engine::Platform().persistentDataPath / relative;
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            // The picture and the script are optional; the page itself is not.
            if (std::string(extension) == ".html") {
                engine::log::Error("The packed page {0} is missing; the web view stays empty", source.string());
                return {};
            }
            continue;
        }
        std::error_code error;
        std::filesystem::create_directories(destination.parent_path(), error);
        std::ofstream out(destination, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        if (!out) {
            engine::log::Error("The packed page's file {0} cannot be written; the web view stays empty", destination.string());
            return {};
        }
        page = destination;
    }
    return WithEscapedBlanks("file://" + page.string());
}
