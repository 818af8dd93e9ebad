/*
 * Answers the questions litehtml asks while it parses, lays out and draws a page, and turns its
 * drawing calls into a list of commands that can be replayed at another size. Parse must come
 * first, with the base address already set, because style sheets and pictures are resolved against
 * it. LayOut then stores the viewport, lets litehtml place the elements and runs one drawing pass
 * over the whole page through Record. Font handles, cached text widths and the base address live
 * as long as the container and are shared by these steps. Pictures are looked up by their absolute
 * address both when measured and when drawn.
 */
#include "web/HtmlContainer.h"

#include "engine/core/Text.h"
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace engine::web {
namespace {

// Fonts are measured at this many times their CSS size: the page is drawn two to three times
// larger than its CSS pixels, and widths measured that fine stay true there.
constexpr int kMeasureScale = 4;

// Tiles of one repeated background picture recorded at most (a page 20 screens tall of 32-pixel
// tiles is about 10,000).
constexpr int kMaxBackgroundTiles = 20000;

// Channels from 0 to 255 become 0 to 1, so 51 gives 0.2 and an alpha of 255 gives 1.
Color ToColor(const litehtml::web_color& color) {
    return {static_cast<float>(color.red) / 255.0f, static_cast<float>(color.green) / 255.0f,
            static_cast<float>(color.blue) / 255.0f, static_cast<float>(color.alpha) / 255.0f};
}

Rect ToRect(const litehtml::position& position) {
    return {static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.width),
            static_cast<float>(position.height)};
}

// Rounds up for values of zero or more, so a measured size is never cut short: 41 by 4 is 44 / 4 =
// 11, and 40 by 4 stays 10.
int CeilDiv(int value, int by) { return (value + by - 1) / by; }

// The handle is the address of the drawing that Record hands to litehtml, so it is valid only
// during that drawing pass.
PageDrawing* Target(litehtml::uint_ptr hdc) { return reinterpret_cast<PageDrawing*>(hdc); }

// Built on the first call and then shared by every page, so the default style sheet is parsed only
// once.
litehtml::context& PageContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(DefaultStyleSheet());
        return made;
    }();
    return context;
}

}  // namespace

// Walks the tree depth first with its own stack instead of recursion. An id match ends the walk at
// once, while a name match is only remembered, because an id further down the page still wins over
// it. An empty fragment names nothing.
litehtml::element::ptr FindFragment(litehtml::document& document, const std::string& fragment) {
    if (fragment.empty() || !document.root()) return nullptr;
    // Compared as they are: the fragment never becomes part of a selector.
    litehtml::element::ptr named;
    std::vector<litehtml::element::ptr> pending{document.root()};
    while (!pending.empty()) {
        const litehtml::element::ptr element = pending.back();
        pending.pop_back();
        if (const char* id = element->get_attr("id"); id && fragment == id) return element;
        // The test for an empty `named` keeps the first match in page order when several elements
        // share the name.
        if (const char* name = element->get_attr("name"); !named && name && fragment == name) named = element;
        // Children pushed last first, so the page is walked in its order.
        for (std::size_t i = element->get_children_count(); i-- > 0;)
            pending.push_back(element->get_child(static_cast<int>(i)));
    }
    return named;
}

HtmlContainer::HtmlContainer(Owner& owner, FontLibrary& fonts) : owner_(owner), fonts_(fonts) {}
HtmlContainer::~HtmlContainer() = default;

// An empty `base` means the page's own address. If that is empty too, as for HTML given without an
// address, the reference comes back unchanged.
std::string HtmlContainer::Resolve(const std::string& reference, const std::string& base) const {
    const std::string& from = base.empty() ? baseUrl_ : base;
    if (from.empty()) return reference;
    return litehtml::resolve(litehtml::url(from), litehtml::url(reference)).string();
}

// litehtml calls back into this object while it parses, for instance for fonts and imported style
// sheets, so the container must be ready for use before this call.
std::shared_ptr<litehtml::document> HtmlContainer::Parse(const std::string& html) {
    return litehtml::document::createFromUTF8(html.c_str(), this, &PageContext());
}

// The viewport is stored first because media_changed asks get_media_features for it, and the rules
// chosen there decide what render lays out. Recording comes last, since it needs the final
// positions.
void HtmlContainer::LayOut(litehtml::document& document, int width, int height, PageDrawing& drawing) {
    viewportWidth_ = width;
    viewportHeight_ = height;
    document.media_changed();
    document.render(width);
    Record(document, drawing);
}

// The old commands are dropped before the new pass, so a drawing never mixes two layouts.
// `drawing_` is set only for the length of the pass, because set_clip and del_clip receive no
// handle and have no other way to find the drawing.
void HtmlContainer::Record(litehtml::document& document, PageDrawing& drawing) {
    drawing = {};
    drawing_ = &drawing;
    // The clip covers the whole document, not just the part in view, so scrolling needs no new
    // recording. It is never smaller than the viewport, which matters for a page shorter than the
    // view.
    const litehtml::position whole(0, 0, std::max(document.width(), viewportWidth_),
                                   std::max(document.height(), viewportHeight_));
    document.draw(reinterpret_cast<litehtml::uint_ptr>(&drawing), 0, 0, &whole);
    drawing_ = nullptr;
}

// Handles start at 1, so 0 can mean no font; handle 3 is the entry at index 2. The pointer must
// not be kept across create_font, which may move the list's entries as it grows.
const HtmlContainer::Font* HtmlContainer::FontOf(litehtml::uint_ptr handle) const {
    if (handle == 0 || handle > fontList_.size()) return nullptr;
    return &fontList_[handle - 1];
}

// The face name and the italic style are ignored; only size, weight and decoration select a font.
// Weights from 600 up are bold, so 500 is regular and 700 is bold. Metrics are taken from the
// enlarged face and brought back to CSS pixels rounded up: size 16 is opened at 64, and an ascent
// of 59 there becomes (59 + 3) / 4 = 15.
litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                              unsigned int decoration, litehtml::font_metrics* fm) {
    Font font;
    font.size = std::max(size, 1);
    font.bold = weight >= 600;
    font.decoration = decoration;
    TTF_Font* face = fonts_.Get(font.size * kMeasureScale, font.bold ? FontWeight::Bold : FontWeight::Regular);
    font.ascent = CeilDiv(TTF_FontAscent(face), kMeasureScale);
    if (fm) {
        fm->ascent = font.ascent;
        // SDL_ttf gives the descent as a negative offset below the baseline, while litehtml wants
        // a positive distance, hence the sign change.
        fm->descent = CeilDiv(-TTF_FontDescent(face), kMeasureScale);
        fm->height = CeilDiv(TTF_FontHeight(face), kMeasureScale);
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        // The height of a lowercase x is the top edge of its glyph. If the face cannot give the
        // glyph's metrics, half the font size stands in for it.
        fm->x_height = TTF_GlyphMetrics32(face, U'x', &minX, &maxX, &minY, &maxY, &advance) == 0
                           ? CeilDiv(maxY, kMeasureScale)
                           : font.size / 2;
        // Spaces carry underlines between underlined words.
        fm->draw_spaces = decoration != 0;
    }
    fontList_.push_back(font);
    // The size after the push equals the new entry's index plus one, which is the handle FontOf
    // expects.
    return fontList_.size();
}

void HtmlContainer::delete_font(litehtml::uint_ptr) {
    // Fonts are a few numbers each; they go with the container.
}

// Each text is measured once per font and then served from `widths_`. Entries never go stale,
// because delete_font removes nothing and a handle therefore keeps its meaning for the container's
// life. An unknown handle or empty text is 0 wide.
int HtmlContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    const Font* font = FontOf(hFont);
    if (!font || !text || !*text) return 0;
    std::string key = std::to_string(hFont);
    // The separator keeps the handle and the text apart: without it, handle 1 with "2a" and handle
    // 12 with "a" would share the key "12a".
    key += '\x1F';
    key += text;
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* face = fonts_.Get(font->size * kMeasureScale, font->bold ? FontWeight::Bold : FontWeight::Regular);
    int width = 0, height = 0;
    TTF_SizeUTF8(face, text, &width, &height);
    // Rounded up so the text's box is not narrower than the text: 101 measured pixels become 26
    // CSS pixels, not 25.
    const int css = CeilDiv(width, kMeasureScale);
    widths_.emplace(std::move(key), css);
    return css;
}

// Records the glyphs and then the decoration lines as thin rectangles in the text's colour. Blank
// text records no glyphs but still gets its lines, so an underline runs on between words.
void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    const Font* font = FontOf(hFont);
    PageDrawing* drawing = Target(hdc);
    if (!font || !drawing || !text) return;
    const std::string_view content(text);
    const bool blank = content.find_first_not_of(" \t") == std::string_view::npos;
    const Color colour = ToColor(color);
    if (!blank)
        drawing->Add(PageText{std::string(content), ToRect(pos), static_cast<float>(font->size), font->bold, colour});
    const float width = static_cast<float>(text_width(text, hFont));
    // Lines grow with the text but never get thinner than one CSS pixel: size 28 gives 2, and size
    // 12 gives 1.
    const float thickness = std::max(1.0f, static_cast<float>(font->size) / 14.0f);
    const auto line = [&](float y) {
        drawing->Add(PageShape{{static_cast<float>(pos.x), y, width, thickness}, 0, colour});
    };
    // `pos.y` plus the ascent is the baseline. The underline starts one thickness below it, and
    // the line through the text lies 0.3 of the font size above it, which is 6 pixels at size 20.
    if (font->decoration & litehtml::font_decoration_underline)
        line(static_cast<float>(pos.y + font->ascent) + thickness);
    if (font->decoration & litehtml::font_decoration_linethrough)
        line(static_cast<float>(pos.y + font->ascent) - static_cast<float>(font->size) * 0.3f);
    if (font->decoration & litehtml::font_decoration_overline) line(static_cast<float>(pos.y));
}

// There are 96 CSS pixels and 72 points to an inch, so 12 points are 16 pixels. The integer
// division drops fractions: 10 points give 13.
int HtmlContainer::pt_to_px(int pt) const { return pt * 96 / 72; }
int HtmlContainer::get_default_font_size() const { return 16; }
const litehtml::tchar_t* HtmlContainer::get_default_font_name() const { return "sans-serif"; }

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    PageDrawing* drawing = Target(hdc);
    if (!drawing) return;
    const Rect box = ToRect(marker.pos);
    const Color colour = ToColor(marker.color);
    // A picture marker replaces the bullet altogether. While the picture is not available, nothing
    // is drawn in its place.
    if (!marker.image.empty()) {
        if (auto texture = owner_.FindImage(ImageUrl(marker.image.c_str(), marker.baseurl)))
            drawing->Add(PageImage{box, std::move(texture)});
        return;
    }
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_square:
            drawing->Add(PageShape{box, 0, colour});
            return;
        case litehtml::list_style_type_circle: {
            // A ring: the disc, then the page's background inside it.
            drawing->Add(PageShape{box, box.width / 2, colour});
            // The ring is a fifth of the marker's width but at least one pixel thick: a box 10
            // wide has an inset of 2 and an inner disc 6 wide.
            const float inset = std::max(1.0f, box.width / 5);
            const Rect inner{box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset};
            drawing->Add(PageShape{inner, inner.width / 2, drawing->background});
            return;
        }
        case litehtml::list_style_type_disc:
            drawing->Add(PageShape{box, box.width / 2, colour});
            return;
        default: {
            // Numbered markers: the number and a full stop, ending just before the item's text.
            const std::string number = std::to_string(marker.index) + ".";
            const Font* font = FontOf(marker.font);
            if (!font) return;
            // The text is aligned to the right edge of the marker's box, so longer numbers grow to
            // the left: with a box from 10 to 26 and a number 12 wide, it starts at 14. It is
            // centred vertically with a line height of 1.2 times the font size.
            const float width = static_cast<float>(text_width(number.c_str(), marker.font));
            const float height = static_cast<float>(font->size) * 1.2f;
            drawing->Add(PageText{number,
                                                 {box.x + box.width - width, box.y + box.height / 2 - height / 2, width, height},
                                                 static_cast<float>(font->size), font->bold, colour});
            return;
        }
    }
}

// Works in two steps: the base, which may itself be relative, is made absolute against the page,
// and then the picture's address against that base. The result is the key the owner knows the
// picture by, so requests and lookups must both go through here.
std::string HtmlContainer::ImageUrl(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const {
    return Resolve(src ? src : "", baseurl && *baseurl ? Resolve(baseurl) : std::string());
}

void HtmlContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    // An empty source is skipped, since resolving it would give the base address itself instead of
    // a picture.
    if (!src || !*src) return;
    owner_.RequestImage(ImageUrl(src, baseurl));
}

// The size stays 0 by 0 until the owner has the picture, so a page laid out before then needs
// another layout once it arrives.
void HtmlContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
    sz.width = sz.height = 0;
    if (!src || !*src) return;
    if (const auto texture = owner_.FindImage(ImageUrl(src, baseurl))) {
        sz.width = texture->Width();
        sz.height = texture->Height();
    }
}

// Records the colour first and the picture over it. The root's colour is kept in the drawing's own
// fields instead of as a shape, and other boxes use their top left radius for the whole shape.
void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    PageDrawing* drawing = Target(hdc);
    if (!drawing) return;
    const Color colour = ToColor(bg.color);
    if (bg.is_root) {
        // The root's colour fills the whole view, however short the page.
        if (colour.a > 0) {
            drawing->background = colour;
            drawing->hasBackground = true;
        }
    } else if (colour.a > 0) {
        drawing->Add(
            PageShape{ToRect(bg.border_box), static_cast<float>(bg.border_radius.top_left_x), colour});
    }
    // The size check also protects the loops below, which divide by the tile's size and step by
    // it; a size of zero would never move them on.
    if (bg.image.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
    auto texture = owner_.FindImage(ImageUrl(bg.image.c_str(), bg.baseurl.c_str()));
    if (!texture) return;
    const Rect clip = ToRect(bg.clip_box);
    // Tiles may reach past the box, so they are cut at its clip. No return may be added between
    // this push and the pop at the end, or the clip would stay open for later commands.
    drawing->Add(PagePushClip{clip});
    const float width = static_cast<float>(bg.image_size.width), height = static_cast<float>(bg.image_size.height);
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    float startX = static_cast<float>(bg.position_x), startY = static_cast<float>(bg.position_y);
    // Moves the first tile by whole tiles until it starts at the clip's edge or less than one tile
    // before it. With a start of 50, a clip at 10 and tiles 32 wide, 40 / 32 rounds up to 2 and
    // the start becomes -14. A start far to the left moves forward in the same way.
    if (repeatX) startX -= std::ceil((startX - clip.x) / width) * width;
    if (repeatY) startY -= std::ceil((startY - clip.y) / height) * height;
    // A small picture repeated over a huge box would be millions of tiles (and, far out, steps
    // lost to float rounding): the first rows of at most kMaxBackgroundTiles are drawn.
    int tiles = 0;
    for (float y = startY; y < clip.y + clip.height && tiles < kMaxBackgroundTiles; y += height) {
        for (float x = startX; x < clip.x + clip.width && tiles < kMaxBackgroundTiles; x += width) {
            drawing->Add(PageImage{{x, y, width, height}, texture});
            ++tiles;
            // Without repetition along an axis, its loop ends after one pass, so a plain picture
            // is recorded once.
            if (!repeatX) break;
        }
        if (!repeatY) break;
    }
    drawing->Add(PagePopClip{});
}

// The strips lie inside the box: a right border 3 wide on a box from 0 to 100 starts at 97. Left
// and right strips run the full height and are recorded last, so their colour shows in the
// corners.
void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                                 bool) {
    PageDrawing* drawing = Target(hdc);
    if (!drawing) return;
    const Rect box = ToRect(draw_pos);
    // Every visible style is drawn as a solid line.
    const auto visible = [](const litehtml::border& border) {
        return border.width > 0 && border.style != litehtml::border_style_none &&
               border.style != litehtml::border_style_hidden && border.color.alpha > 0;
    };
    if (visible(borders.top))
        drawing->Add(PageShape{{box.x, box.y, box.width, static_cast<float>(borders.top.width)}, 0, ToColor(borders.top.color)});
    if (visible(borders.bottom)) {
        const float width = static_cast<float>(borders.bottom.width);
        drawing->Add(PageShape{{box.x, box.y + box.height - width, box.width, width}, 0, ToColor(borders.bottom.color)});
    }
    if (visible(borders.left))
        drawing->Add(PageShape{{box.x, box.y, static_cast<float>(borders.left.width), box.height}, 0, ToColor(borders.left.color)});
    if (visible(borders.right)) {
        const float width = static_cast<float>(borders.right.width);
        drawing->Add(PageShape{{box.x + box.width - width, box.y, width, box.height}, 0, ToColor(borders.right.color)});
    }
}

void HtmlContainer::set_caption(const litehtml::tchar_t* caption) { title_ = caption ? caption : ""; }

// A relative base is itself resolved against the current address. Every later Resolve without its
// own base uses the new value.
void HtmlContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url && *base_url) baseUrl_ = Resolve(base_url);
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {
    // Style sheets come through import_css; other links (icons, feeds) show nothing.
}

void HtmlContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (url && *url) owner_.FollowLink(Resolve(url));
}

void HtmlContainer::set_cursor(const litehtml::tchar_t*) {}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    // ASCII letters only; Korean has no case.
    switch (tt) {
        case litehtml::text_transform_uppercase:
            for (char& c : text) c = text::ToUpper(c);
            break;
        case litehtml::text_transform_lowercase:
            for (char& c : text) c = text::ToLower(c);
            break;
        // A letter is raised at the start of the text and after each blank, so "red fox" becomes
        // "Red Fox".
        case litehtml::text_transform_capitalize: {
            bool start = true;
            for (char& c : text) {
                if (start) c = text::ToUpper(c);
                start = text::IsBlank(c);
            }
            break;
        }
        default:
            break;
    }
}

// `baseurl` is both input and output. It ends as the sheet's own absolute address, so that
// relative addresses inside the sheet resolve against the sheet and not the page. A sheet that
// cannot be fetched becomes empty text, and parsing goes on without its rules.
void HtmlContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const std::string absolute = Resolve(url, baseurl.empty() ? std::string() : Resolve(baseurl));
    text = owner_.FetchStyleSheet(absolute).value_or(std::string());
    baseurl = absolute;
}

// Rounded corners are not kept: the clip is the plain rectangle. Outside a recording `drawing_` is
// null and the call does nothing.
void HtmlContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
    if (drawing_) drawing_->Add(PagePushClip{ToRect(pos)});
}

void HtmlContainer::del_clip() {
    if (drawing_) drawing_->Add(PagePopClip{});
}

// This is the visible area, not the full height of the page, and it always starts at the origin.
void HtmlContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

std::shared_ptr<litehtml::element> HtmlContainer::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>&) {
    return nullptr;  // litehtml's own elements
}

// The device is reported to be as large as the viewport, so rules on device width and on width
// choose alike. These values must be current before media_changed runs, which is why LayOut sets
// them first.
void HtmlContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = viewportWidth_;
    media.height = media.device_height = viewportHeight_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "ko";
    culture = "KR";
}

}  // namespace engine::web
