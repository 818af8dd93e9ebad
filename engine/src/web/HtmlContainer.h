#pragma once
// The bridge litehtml lays pages out and draws through: fonts are the interface's typefaces
// (FontLibrary), measured at four times their size for widths that hold when the page is drawn
// larger; drawing is recorded into a PageDrawing; pictures, style sheets and link taps go to the
// page's owner (PageOwner). Main thread only.
#include "web/PageDrawing.h"
#include "web/PageOwner.h"

#include <litehtml.h>
#include <url.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class FontLibrary;
}

namespace engine::web {

class HtmlContainer final : public litehtml::document_container {
public:
    using Owner = PageOwner;

    HtmlContainer(Owner& owner, FontLibrary& fonts);
    ~HtmlContainer();

    // The page's address: relative addresses resolve against it (and a <base> in the page).
    void SetBaseUrl(const std::string& url) { baseUrl_ = url; }
    const std::string& BaseUrl() const { return baseUrl_; }
    const std::string& Title() const { return title_; }

    // An address made absolute against the page's.
    std::string Resolve(const std::string& reference, const std::string& base = {}) const;

    // The page `html` (UTF-8) parsed over the default style sheet; the document refers to this
    // container, which must outlive it.
    std::shared_ptr<litehtml::document> Parse(const std::string& html);
    // Lays `document` out at `width` x `height` CSS pixels and records what it draws into
    // `drawing` (replacing what it held).
    void LayOut(litehtml::document& document, int width, int height, PageDrawing& drawing);

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font {
        int size = 16;  // CSS pixels
        bool bold = false;
        unsigned decoration = 0;
        int ascent = 0;
    };
    void Record(litehtml::document& document, PageDrawing& drawing);
    const Font* FontOf(litehtml::uint_ptr handle) const;
    std::string ImageUrl(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;

    Owner& owner_;
    FontLibrary& fonts_;
    std::vector<Font> fontList_;  // a handle is its index + 1
    std::unordered_map<std::string, int> widths_;  // measured widths by font handle and text
    PageDrawing* drawing_ = nullptr;  // while recording
    std::string baseUrl_;
    std::string title_;
    // The viewport in CSS pixels (media queries, the client rectangle), set by LayOut.
    int viewportWidth_ = 400;
    int viewportHeight_ = 800;
};

// The style sheet every page starts from (the browser's defaults for the elements).
const char* DefaultStyleSheet();

// The element a fragment of the page's address names: the first with that id, else the first
// with that name; none when no element has it.
litehtml::element::ptr FindFragment(litehtml::document& document, const std::string& fragment);

}  // namespace engine::web
