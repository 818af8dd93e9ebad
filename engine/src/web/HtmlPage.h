#pragma once
// A web page drawn by the engine: HTML and CSS laid out by litehtml at the width of its object's
// rectangle (one CSS pixel is two reference pixels, so the 800-wide layout is a 400-pixel-wide
// phone page) and drawn through the UI pass with the interface's fonts. Dragging scrolls it
// (gliding on after the release); a tap on a link asks `onLink`. Pictures are fetched through
// the engine's web requests (file addresses are read from disk) and the page is laid out again
// as each arrives. Registered as "HtmlPage"; main thread only.
#include "engine/net/WebRequest.h"
#include "engine/ui/DrawnGraphic.h"
#include "engine/ui/PointerEvents.h"
#include "web/PageDrawing.h"
#include "web/PageOwner.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace litehtml {
class document;
}

namespace engine::web {

class HtmlContainer;

class HtmlPage final : public DrawnGraphic,
                       public PageOwner,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerClickHandler {
public:
    static constexpr float kReferencePerCssPixel = 2;

    HtmlPage();
    ~HtmlPage() override;

    // Shows `html` (UTF-8) as the page at `baseUrl`, scrolled to its top.
    void SetHtml(const std::string& html, const std::string& baseUrl);
    // The page's text without markup, for the log and tests.
    std::string PlainText() const;
    const std::string& Title() const;
    const std::string& Url() const { return url_; }

    bool transparent = false;
    // A link tapped (absolute address); none: links do nothing.
    std::function<void(const std::string& url)> onLink;
    // The User-Agent of picture requests; empty: none.
    std::string userAgent;

    // Scrolling, in CSS pixels from the top of the page.
    float ScrollY() const { return scroll_; }
    void SetScrollY(float y);
    float MaxScrollY() const;
    // The document's laid-out size in CSS pixels (0 x 0 before a page).
    float DocumentHeight() const;
    // Pictures asked for and not yet arrived or failed.
    int PendingImages() const;

    // Lays the page out again now when its width changed or a picture arrived (drawing does it
    // otherwise); answers whether it did.
    bool LayOutIfNeeded(float referenceWidth, float referenceHeight) const;

    void AppendDrawing(DrawList& list, const Rect& screenRect, const Rect& clip) const override;

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    // PageOwner
    std::shared_ptr<const Texture> FindImage(const std::string& url) override;
    void RequestImage(const std::string& url) override;
    std::optional<std::string> FetchStyleSheet(const std::string& url) override;
    void FollowLink(const std::string& url) override;

protected:
    void Update() override;

private:
    struct Image {
        std::shared_ptr<Texture> texture;  // set once decoded
        std::unique_ptr<net::WebRequest> request;
    };
    void ScrollToFragment(const std::string& fragment);

    std::unique_ptr<HtmlContainer> container_;
    std::shared_ptr<litehtml::document> document_;
    std::map<std::string, Image> images_;
    std::string url_;
    float scroll_ = 0;
    float velocity_ = 0;  // CSS pixels per second, gliding after a drag
    float dragVelocity_ = 0;
    bool dragging_ = false;
    // Layout state, refreshed by drawing (a const operation on the page as it is shown).
    mutable PageDrawing drawing_;
    mutable int laidOutWidth_ = 0;
    mutable int viewHeight_ = 0;
    mutable bool dirty_ = true;
    mutable Rect shownRect_;
};

}  // namespace engine::web
