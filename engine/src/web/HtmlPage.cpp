/*
 * Shows an HTML page as a scrollable component. SetHtml parses the page, AppendDrawing lays it out
 * when needed and replays the recorded commands at the current scroll position, and Update takes
 * in finished picture downloads and moves a released page on. Scroll position and speed are in CSS
 * pixels, while screen rectangles and pointer data are in reference units, converted by
 * kReferencePerCssPixel. The `dirty_` flag links the parts: new HTML or a new picture sets it, and
 * the next layout clears it. Scrolling alone needs no new layout.
 */
#include "web/HtmlPage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/FontLibrary.h"
#include "web/FileUrl.h"
#include "web/HtmlContainer.h"

#include <algorithm>
#include <cmath>

namespace engine::web {
namespace {

const ComponentRegistration<HtmlPage> kHtmlPage("HtmlPage", [](TypeBuilder<HtmlPage>& type) {
    type.Field("transparent", &HtmlPage::transparent);
});

// The share of the gliding speed left after a second, and the speed below which it stops.
constexpr float kDeceleration = 0.135f;
// In CSS pixels per second, like `velocity_`.
constexpr float kStopSpeed = 10;
constexpr int kStyleSheetTimeoutSeconds = 5;

// One typeface set for measuring every page's text (the renderer keeps its own for drawing).
FontLibrary& MeasuringFonts() {
    // Created when the first page is made and shared by all later ones, so the typefaces are set
    // up once.
    static FontLibrary fonts(FontLibrary::DefaultFiles());
    return fonts;
}

// Rectangles that do not meet give a size of 0 instead of a negative one: spans 0 to 10 and 20 to
// 30 give left 20, right 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

}  // namespace

// The container keeps a reference to this page as its owner, so the page must stay at the same
// address while the container lives.
HtmlPage::HtmlPage() : container_(std::make_unique<HtmlContainer>(*this, MeasuringFonts())) {}

HtmlPage::~HtmlPage() {
    // The document refers to the container; it goes first.
    document_.reset();
}

// The order matters: old pictures are cleared and the new address is set before Parse, because
// parsing may already call RequestImage and FetchStyleSheet, which fill `images_` and use `url_`
// in their warnings.
void HtmlPage::SetHtml(const std::string& html, const std::string& baseUrl) {
    document_.reset();
    images_.clear();
    url_ = baseUrl;
    container_->SetBaseUrl(baseUrl);
    scroll_ = velocity_ = 0;
    document_ = container_->Parse(html);
    dirty_ = true;
    const auto hash = baseUrl.find('#');
    // An element's position is known only after a layout, which needs a view size, so this runs
    // only if an earlier layout has set the height.
    if (hash != std::string::npos && viewHeight_ > 0) ScrollToFragment(baseUrl.substr(hash + 1));
}

std::string HtmlPage::PlainText() const {
    if (!document_ || !document_->root()) return {};
    litehtml::tstring text;
    document_->root()->get_text(text);
    return text;
}

const std::string& HtmlPage::Title() const { return container_->Title(); }

float HtmlPage::DocumentHeight() const { return document_ ? static_cast<float>(document_->height()) : 0; }

// A page shorter than its view cannot scroll, so the result is 0 at least: a height of 2000 in a
// view of 800 gives 1200.
float HtmlPage::MaxScrollY() const { return std::max(DocumentHeight() - static_cast<float>(viewHeight_), 0.0f); }

void HtmlPage::SetScrollY(float y) { scroll_ = std::clamp(y, 0.0f, MaxScrollY()); }

// A request is held only while it is under way, since Update takes it out on success and on
// failure alike. Pictures read from disk never count.
int HtmlPage::PendingImages() const {
    return static_cast<int>(std::count_if(images_.begin(), images_.end(), [](const auto& item) { return item.second.request != nullptr; }));
}

// Returns true only if a layout was made. Sizes are cut to whole CSS pixels and kept at 1 or more,
// so tiny changes of the view that stay within the same pixel cause no new layout.
bool HtmlPage::LayOutIfNeeded(float referenceWidth, float referenceHeight) const {
    if (!document_) return false;
    const int width = std::max(1, static_cast<int>(referenceWidth / kReferencePerCssPixel));
    const int height = std::max(1, static_cast<int>(referenceHeight / kReferencePerCssPixel));
    if (!dirty_ && width == laidOutWidth_ && height == viewHeight_) return false;
    container_->LayOut(*document_, width, height, drawing_);
    laidOutWidth_ = width;
    viewHeight_ = height;
    dirty_ = false;
    return true;
}

void HtmlPage::AppendDrawing(DrawList& list, const Rect& screenRect, const Rect& clip) const {
    // Kept before the early return, so that OnPointerClick can map a position to the page as it
    // was last placed.
    shownRect_ = screenRect;
    const Rect shown = Intersect(screenRect, clip);
    if (shown.width <= 0 || shown.height <= 0) return;
    LayOutIfNeeded(screenRect.width, screenRect.height);
    const float scale = kReferencePerCssPixel;
    // Clamped again because the layout just made may have shortened the page below the stored
    // scroll position.
    const float scroll = std::clamp(scroll_, 0.0f, MaxScrollY());
    list.PushClip(screenRect);
    // An opaque page without a background of its own is drawn on white. A transparent one fills
    // its area only if the page sets a background.
    if (!transparent)
        list.Add(DrawShape{screenRect, 0, drawing_.hasBackground ? drawing_.background : Color{1, 1, 1, 1}});
    else if (drawing_.hasBackground)
        list.Add(DrawShape{screenRect, 0, drawing_.background});
    // Takes page coordinates to the screen: the scroll is subtracted in CSS pixels before scaling,
    // and only vertically.
    const auto place = [&](const Rect& page) {
        return Rect{screenRect.x + page.x * scale, screenRect.y + (page.y - scroll) * scale, page.width * scale,
                    page.height * scale};
    };
    // The part of the page in view, in page coordinates; commands wholly outside are left out.
    const float top = scroll, bottom = scroll + screenRect.height / scale;
    const auto inView = [&](const Rect& page) { return page.y < bottom && page.y + page.height > top; };
    // Counts the page's own open clips, so an unmatched pop cannot remove the view's clip. Clip
    // commands are replayed even when out of view, because skipping one of a pair would upset the
    // rest.
    int openClips = 0;
    for (const PageCommand& command : drawing_.commands) {
        if (const auto* shape = std::get_if<PageShape>(&command)) {
            if (inView(shape->rect)) list.Add(DrawShape{place(shape->rect), shape->radius * scale, shape->color});
        } else if (const auto* text = std::get_if<PageText>(&command)) {
            if (!inView(text->rect)) continue;
            Rect rect = place(text->rect);
            // Room for a glyph that draws a little wider than it measured.
            rect.width += text->fontSize * scale;
            list.Add(DrawText{text->text, rect, text->fontSize * scale, text->bold, false, TextAnchor::UpperLeft, text->color});
        } else if (const auto* image = std::get_if<PageImage>(&command)) {
            if (!inView(image->rect)) continue;
            const Rect rect = place(image->rect);
            list.AddQuad({Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y},
                          Vector2{rect.x + rect.width, rect.y + rect.height}, Vector2{rect.x, rect.y + rect.height}},
                         image->texture, Rect{0, 0, 1, 1}, Color{1, 1, 1, 1});
        } else if (const auto* push = std::get_if<PagePushClip>(&command)) {
            list.PushClip(place(push->rect));
            ++openClips;
        } else if (std::holds_alternative<PagePopClip>(command) && openClips > 0) {
            list.PopClip();
            --openClips;
        }
    }
    while (openClips-- > 0) list.PopClip();
    // Closes the clip on the view's rectangle that was pushed before the background.
    list.PopClip();
}

// Touching the page stops any glide that is still running.
void HtmlPage::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = dragVelocity_ = 0;
}

// The page follows the pointer: dragging up by some distance has a negative `delta.y` and raises
// the scroll position by as much.
void HtmlPage::OnDrag(const PointerEventData& data) {
    const float moved = -data.delta.y / kReferencePerCssPixel;
    SetScrollY(scroll_ + moved);
    // The lower limit of a millisecond keeps the division from failing or giving a huge speed when
    // hardly any time has passed.
    const float delta = std::max(Time::UnscaledDeltaTime(), 1e-3f);
    dragVelocity_ = moved / delta;
}

// Hands the speed of the last drag step to Update, which lets the page glide on.
void HtmlPage::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    velocity_ = dragVelocity_;
}

// Does nothing until the page has been drawn once, as there is no rectangle to measure from. The
// scroll is added after the division, since it is already in CSS pixels.
void HtmlPage::OnPointerClick(const PointerEventData& data) {
    if (!document_ || shownRect_.width <= 0) return;
    const int x = static_cast<int>((data.position.x - shownRect_.x) / kReferencePerCssPixel);
    const int y = static_cast<int>((data.position.y - shownRect_.y) / kReferencePerCssPixel + scroll_);
    litehtml::position::vector redraw;
    // litehtml gets the full sequence of moving over, pressing and releasing, from which it makes
    // a click. A link hit this way returns through on_anchor_click to FollowLink.
    document_->on_mouse_over(x, y, x, y, redraw);
    document_->on_lbutton_down(x, y, x, y, redraw);
    document_->on_lbutton_up(x, y, x, y, redraw);
}

void HtmlPage::Update() {
    for (auto& [url, image] : images_) {
        if (!image.request || !image.request->IsDone()) continue;
        // Taking the request out of the entry makes sure each result is handled once. A failed
        // picture keeps its entry without a texture, so RequestImage does not ask for it again.
        const std::unique_ptr<net::WebRequest> request = std::move(image.request);
        if (!request->Error().empty()) {
            log::Warning("The picture {0} of the page {1} cannot be shown: {2}", url, url_, request->Error());
            continue;
        }
        auto texture = std::make_shared<Texture>(0, 0, url);
        std::string error;
        const std::vector<std::uint8_t> bytes = request->Data();
        if (!texture->LoadImage(bytes, error)) {
            log::Warning("The picture {0} of the page {1} cannot be shown: {2}", url, url_, error);
            continue;
        }
        image.texture = std::move(texture);
        // The picture measured 0 by 0 until now, so the page has to be laid out again with its
        // real size.
        dirty_ = true;
    }
    if (dragging_ || velocity_ == 0) return;
    const float delta = Time::UnscaledDeltaTime();
    const float before = scroll_;
    SetScrollY(scroll_ + velocity_ * delta);
    // The power makes the slowing independent of the frame rate: a speed of 1000 is 135 after one
    // second, whether that took 30 steps or 60.
    velocity_ *= std::pow(kDeceleration, delta);
    // An unchanged position means the page has reached its top or bottom, so the glide ends there.
    if (std::abs(velocity_) < kStopSpeed || scroll_ == before) velocity_ = 0;
}

// Null covers an unknown address as well as a picture that is still loading or has failed.
std::shared_ptr<const Texture> HtmlPage::FindImage(const std::string& url) {
    const auto it = images_.find(url);
    return it == images_.end() ? nullptr : it->second.texture;
}

// The entry is made before anything is tried, so each address is tried once per page, even when it
// fails. Files are read at once and are ready on return; web pictures are only sent for here and
// picked up later by Update.
void HtmlPage::RequestImage(const std::string& url) {
    if (images_.contains(url)) return;
    Image& image = images_[url];
    if (const auto path = FilePathOfUrl(url)) {
        auto texture = std::make_shared<Texture>(0, 0, url);
        std::string error;
        const auto bytes = ReadFileBytes(*path);
        if (!bytes)
            log::Warning("The picture {0} of the page {1} cannot be read", url, url_);
        else if (!texture->LoadImage(*bytes, error))
            log::Warning("The picture {0} of the page {1} cannot be shown: {2}", url, url_, error);
        else
            image.texture = std::move(texture);
        return;
    }
    if (!IsWebAddress(url)) {
        log::Warning("The picture {0} of the page {1} is not on the web or on disk; it is left out", url, url_);
        return;
    }
    image.request = std::make_unique<net::WebRequest>(net::Method::Get, url);
    if (!userAgent.empty()) image.request->SetRequestHeader("User-Agent", userAgent);
    image.request->Send();
}

// Returns only when the sheet is there or has failed, because the parser needs its text at once. A
// status of 400 or more counts as a failure, so the text of an error page is never taken for style
// rules.
std::optional<std::string> HtmlPage::FetchStyleSheet(const std::string& url) {
    if (const auto path = FilePathOfUrl(url)) {
        if (const auto bytes = ReadFileBytes(*path)) return std::string(bytes->begin(), bytes->end());
    } else if (IsWebAddress(url)) {
        // Style sheets are needed while the page is parsed; they are small and come first.
        const net::BlockingResponse response = net::BlockingGet(url, kStyleSheetTimeoutSeconds);
        if (response.error.empty() && response.statusCode < 400) return response.body;
    }
    log::Warning("The style sheet {0} of the page {1} cannot be read; the page is shown without it", url, url_);
    return std::nullopt;
}

void HtmlPage::FollowLink(const std::string& url) {
    const auto hash = url.find('#');
    // Compares both addresses up to their fragments: "page#two" on "page#one" compares "page" with
    // "page" and only scrolls. If the current address has no fragment, the whole of it is
    // compared.
    if (hash != std::string::npos && url.compare(0, hash, url_, 0, url_.find('#')) == 0) {
        ScrollToFragment(url.substr(hash + 1));
        return;
    }
    if (onLink) onLink(url);
}

// Lays the page out first if it has changed, since the target's position comes from the layout.
// SetScrollY limits the result, so a target near the end stops at the page's bottom. An unknown
// fragment leaves the scroll as it is.
void HtmlPage::ScrollToFragment(const std::string& fragment) {
    if (!document_ || !document_->root() || fragment.empty()) return;
    LayOutIfNeeded(static_cast<float>(laidOutWidth_) * kReferencePerCssPixel, static_cast<float>(viewHeight_) * kReferencePerCssPixel);
    if (const litehtml::element::ptr target = FindFragment(*document_, fragment)) SetScrollY(static_cast<float>(target->get_placement().y));
}

}  // namespace engine::web
