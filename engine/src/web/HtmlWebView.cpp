/*
 * Shows web pages in a canvas of its own holding one HtmlPage, without running scripts. LoadUrl
 * reads a file address at once and starts a request for a web address; a pump in the network phase
 * runs Poll, which picks up the finished request. Either way ends in Show or Fail, except for HTTP
 * error answers, which Poll reports itself. Tapped links return from the page through FollowLink,
 * which loads them here or hands them to the device. The scene objects are held by handles and
 * checked before use.
 */
#include "engine/web/HtmlWebView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "web/FileUrl.h"
#include "web/HtmlPage.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kScriptsUnsupported = "Scripts cannot run in this web view";

// The short page a view shows in place of one that could not be loaded.
std::string NoticePage(const std::string& heading, const std::string& detail) {
    // Headings and errors are plain text, so markup characters become entities: "a<b" turns into
    // "a&lt;b". Each source character is looked at once, so the ampersand of an entity is not
    // escaped again. Quotes stay as they are, since the result only goes between tags, not into
    // attributes.
    const auto escape = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '&') out += "&amp;";
            else out += c;
        }
        return out;
    };
    return "<html><body style=\"font-family: sans-serif; margin: 24px; color: #3a3a4a; background: #fff6e5\">"
           "<h2 style=\"color: #ff8a3d\">" + escape(heading) + "</h2><p>" + escape(detail) + "</p></body></html>";
}

bool IsFileAddress(const std::string& url) { return web::FilePathOfUrl(url).has_value(); }

class HtmlWebView final : public WebView {
public:
    explicit HtmlWebView(const WebViewSettings& settings) : settings_(settings) {
        GameObject& root = GameObject::Create("HtmlWebView", TransformKind::Rect);
        Scenes().DontDestroyOnLoad(root);
        root.AddComponent<Canvas>().sortingOrder = HtmlWebViewFactory::kSortingOrder;
        GameObject& pageObject = root.CreateChild("Page", TransformKind::Rect);
        web::HtmlPage& page = pageObject.AddComponent<web::HtmlPage>();
        page.transparent = settings.transparent;
        page.userAgent = settings.userAgent;
        page.onLink = [this](const std::string& url) { FollowLink(url); };
        root_ = root;
        page_ = page;
        // Needs page_, so it comes after the handles are set; with an empty handle it would return
        // without placing the page.
        ApplyMargins();
        // Matches visible_, which starts false: nothing shows until SetVisibility(true), though
        // loading works before that.
        root.SetActive(false);
        // The callback holds a bare `this`, so the pump must not outlive the view; the destructor
        // removes it.
        pump_ = Engine::Current().AddPump(FramePhase::Network, [this] { Poll(); });
    }

    ~HtmlWebView() override {
        // At shutdown the engine may be gone before the view, hence TryCurrent; without an engine
        // there is no pump to remove.
        if (Engine* engine = Engine::TryCurrent()) engine->RemovePump(pump_);
        if (GameObject* root = root_.Get()) Destroy(root);
    }

    void SetMargins(const WebViewMargins& margins) override {
        margins_ = margins;
        ApplyMargins();
    }

    void SetVisibility(bool visible) override {
        visible_ = visible;
        if (GameObject* root = root_.Get()) root->SetActive(visible);
    }
    bool Visible() const override { return visible_; }

    void LoadUrl(const std::string& url) override {
        // Dropping the earlier request first keeps its late answer from replacing the page asked
        // for now.
        request_.reset();
        progress_ = 0;
        url_ = url;
        // Called before the address is checked, so a load that is refused still reports a start
        // and then an error.
        if (settings_.callbacks.onStarted) settings_.callbacks.onStarted(url);
        if (IsFileAddress(url)) {
            // Read in place: for a file, onLoaded or onError runs before LoadUrl returns, whereas
            // a web address is reported later, from Poll.
            const auto bytes = web::ReadFileBytes(*web::FilePathOfUrl(url));
            if (!bytes) {
                Fail("Cannot read the file of " + url, "페이지를 열 수 없어요");
                return;
            }
            Show(std::string(bytes->begin(), bytes->end()), url);
            return;
        }
        if (!web::IsWebAddress(url)) {
            Fail("Unsupported URL scheme (http, https and file only): " + url, "페이지를 열 수 없어요");
            return;
        }
        request_ = std::make_unique<net::WebRequest>(net::Method::Get, url);
        if (!settings_.userAgent.empty()) request_->SetRequestHeader("User-Agent", settings_.userAgent);
        request_->Send();
    }

    void EvaluateJS(const std::string& script) override {
        // Only the first 200 bytes of the script reach the log; the caller hears of the refusal
        // through onError.
        log::Warning("{0}; the script is not run: {1}", kScriptsUnsupported, script.substr(0, 200));
        if (settings_.callbacks.onError) settings_.callbacks.onError(std::string(kScriptsUnsupported));
    }

    bool RunsScripts() const override { return false; }

    int Progress() const override {
        // Held at 99 while a request exists, because the page is shown only when Poll takes the
        // answer: 0.5 gives 50, and 1.0 gives 99 instead of 100.
        if (request_) return std::min(99, static_cast<int>(request_->Progress() * 100));
        return progress_;
    }

private:
    void Poll() {
        if (!request_ || !request_->IsDone()) return;
        // Taken out of the member before any callback runs: a callback may call LoadUrl, which
        // resets request_, and the answer being read here must survive that. It also means an
        // answer is handled once.
        const std::unique_ptr<net::WebRequest> request = std::move(request_);
        // The server did answer, so this counts as finished (100) and goes to onHttpError with the
        // code as text, such as "404"; neither onLoaded nor onError is called.
        if (request->IsHttpError()) {
            const std::string status = std::to_string(request->ResponseCode());
            log::Warning("The page {0} answered {1}", request->Url(), request->Error());
            progress_ = 100;
            if (web::HtmlPage* page = page_.Get())
                page->SetHtml(NoticePage("페이지를 열 수 없어요", request->Error()), request->Url());
            if (settings_.callbacks.onHttpError) settings_.callbacks.onHttpError(status);
            return;
        }
        if (request->IsNetworkError()) {
            Fail(request->Error(), "인터넷 연결을 확인해 주세요");
            return;
        }
        const std::vector<std::uint8_t> body = request->Data();
        Show(std::string(body.begin(), body.end()), request->Url());
    }

    void Show(const std::string& html, const std::string& url) {
        progress_ = 100;
        if (web::HtmlPage* page = page_.Get()) page->SetHtml(html, url);
        if (settings_.callbacks.onLoaded) settings_.callbacks.onLoaded(url);
    }

    void Fail(const std::string& error, const std::string& heading) {
        // Uses url_, which LoadUrl set before any path that leads here. Progress goes back to 0,
        // unlike after an HTTP error answer.
        log::Warning("The web view cannot load {0}: {1}", url_, error);
        progress_ = 0;
        if (web::HtmlPage* page = page_.Get()) page->SetHtml(NoticePage(heading, error), url_);
        if (settings_.callbacks.onError) settings_.callbacks.onError(error);
    }

    void FollowLink(const std::string& url) {
        if (web::IsWebAddress(url) || IsFileAddress(url)) {
            LoadUrl(url);
            return;
        }
        // Mail and other addresses go to the device's handler, as a phone's view does.
        OpenURL(url);
    }

    // The margins are screen pixels; the page's rectangle is in canvas units (one unit is the
    // screen's width / 800 pixels), set as offsets from the canvas's edges.
    void ApplyMargins() {
        web::HtmlPage* page = page_.Get();
        if (!page) return;
        RectTransform* rect = page->GetGameObject().GetRectTransform();
        const Screen* screen = Platform().screen;
        // On a 1600-pixel-wide screen this is 800 / 1600 = 0.5, so a margin of 100 pixels becomes
        // 50 units. The lower bound of 1 avoids dividing by zero while the width is unknown.
        const float unitsPerPixel = kReferenceWidth / static_cast<float>(std::max(screen ? screen->Width() : 0, 1));
        const float perPixel = screen ? unitsPerPixel : 1.0f;
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin({static_cast<float>(margins_.left) * perPixel, static_cast<float>(margins_.bottom) * perPixel});
        // Offsets from the top-right anchor grow outwards, so the right and top margins are
        // negated to pull that corner in.
        rect->SetOffsetMax({-static_cast<float>(margins_.right) * perPixel, -static_cast<float>(margins_.top) * perPixel});
    }

    WebViewSettings settings_;
    WebViewMargins margins_;
    Handle<GameObject> root_;
    Handle<web::HtmlPage> page_;
    // Set only while a web address is loading; Progress and Poll both go by it.
    std::unique_ptr<net::WebRequest> request_;
    std::string url_;
    int progress_ = 0;
    bool visible_ = false;
    PumpId pump_;
};

}  // namespace

std::unique_ptr<WebView> HtmlWebViewFactory::Create(const WebViewSettings& settings) {
    return std::make_unique<HtmlWebView>(settings);
}

}  // namespace engine
