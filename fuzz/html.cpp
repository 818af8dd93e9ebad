// Web pages as the HTML view lays them out: parsed by litehtml through the view's document
// container, laid out and recorded at two widths, laid out again once the pictures it asked for
// "arrive", its texts tapped (links followed to their fragment). Nothing is fetched: the owner
// below answers every picture with one small texture and every style sheet with a short one.
#include "web/FileUrl.h"
#include "web/HtmlContainer.h"

#include "engine/render/FontLibrary.h"

#include <litehtml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace {

using namespace engine;

class FakeOwner final : public web::PageOwner {
public:
    std::shared_ptr<const Texture> FindImage(const std::string& url) override {
        return arrived && requested.contains(url) ? picture : nullptr;
    }
    void RequestImage(const std::string& url) override {
        web::FilePathOfUrl(url);  // how HtmlPage tells a file from a web address
        requested.insert(url);
    }
    std::optional<std::string> FetchStyleSheet(const std::string& url) override {
        if (url.ends_with(".missing.css")) return std::nullopt;
        return "p { color: #336699; margin: 4px } .wide { width: 120% } li { list-style-type: square }";
    }
    void FollowLink(const std::string& url) override { followed = url; }

    std::set<std::string> requested;
    bool arrived = false;
    std::string followed;
    const std::shared_ptr<const Texture> picture = std::make_shared<Texture>(3, 2, "picture");
};

FontLibrary& Fonts() {
    static FontLibrary fonts(FontLibrary::DefaultFiles());
    return fonts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    FakeOwner owner;
    web::HtmlContainer container(owner, Fonts());
    container.SetBaseUrl("http://127.0.0.1:1/pages/notice.html");
    const std::shared_ptr<litehtml::document> document = container.Parse(html);
    if (!document) return 0;
    web::PageDrawing drawing;
    container.LayOut(*document, 400, 800, drawing);
    owner.arrived = true;  // every picture asked for is here: the page is laid out again
    container.LayOut(*document, 187, 333, drawing);

    // Tap the first texts drawn, as a child would tap a link.
    int taps = 0;
    for (const web::PageCommand& command : drawing.commands) {
        const auto* text = std::get_if<web::PageText>(&command);
        if (!text) continue;
        if (++taps > 8) break;
        const int x = static_cast<int>(text->rect.x + text->rect.width / 2);
        const int y = static_cast<int>(text->rect.y + text->rect.height / 2);
        litehtml::position::vector redraw;
        document->on_mouse_over(x, y, x, y, redraw);
        document->on_lbutton_down(x, y, x, y, redraw);
        document->on_lbutton_up(x, y, x, y, redraw);
        if (const auto hash = owner.followed.find('#'); hash != std::string::npos)
            if (const auto target = web::FindFragment(*document, owner.followed.substr(hash + 1))) target->get_placement();
    }
    litehtml::tstring text;
    if (document->root()) document->root()->get_text(text);
    return 0;
}
