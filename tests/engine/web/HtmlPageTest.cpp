// The engine's own HTML view: pages laid out by litehtml and drawn through the UI pass.
#include "support/LoopbackServer.h"
#include "support/TempDirectory.h"
#include "../ui/UiTest.h"
#include "engine/core/Log.h"
#include "engine/render/ReferenceLayout.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "web/HtmlPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {
namespace {

using web::HtmlPage;

// A small picture file: `width` x `height` of one colour.
void WritePicture(const std::filesystem::path& file, int width, int height, std::uint8_t red) {
    Screenshot shot{width, height, {}};
    // Three bytes per pixel; with a single colour the order of rows does not matter.
    for (int i = 0; i < width * height; ++i) shot.rgb.insert(shot.rgb.end(), {red, 40, 40});
    std::string error;
    // A fatal failure in a helper returns from the helper only, so the calling test goes on.
    ASSERT_TRUE(shot.SavePng(file, error)) << error;
}

// The page issues one text command per word, so "빨간 글씨" arrives as two entries. Tests therefore
// look for single words and not for whole sentences.
std::vector<std::string> Texts(const DrawList& list) {
    std::vector<std::string> texts;
    for (const DrawText& text : CommandsOf<DrawText>(list)) texts.push_back(text.text);
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class HtmlPageTest : public UiTest {
protected:
    // A page over the whole canvas.
    HtmlPage& AddPage() {
        GameObject& object = Add(canvas, "Page", Stretched());
        return object.AddComponent<HtmlPage>();
    }
    // Returns the first command whose whole text matches, or null. The pointer leads into the
    // list, so callers keep the result of Draw in a variable for as long as they use it.
    const DrawText* FindText(const DrawList& list, const std::string& text) {
        for (const DrawCommand& command : list.Commands())
            if (const auto* found = std::get_if<DrawText>(&command); found && found->text == text) return found;
        return nullptr;
    }

    TempDirectory folder;
};

TEST_F(HtmlPageTest, HeadingsListsTablesAndStylesAreLaidOutAndDrawn) {
    HtmlPage& page = AddPage();
    // The second argument is the page's own address, against which relative links such as
    // next.html are resolved.
    page.SetHtml(R"(<html><head><title>알림</title><style>
        body { background: #fff6e5; margin: 10px; }
        .big { font-size: 20px; color: #ff0000; font-weight: bold; }
        </style></head><body>
        <h1>공지사항</h1><p class="big">빨간 글씨</p>
        <ul><li>하나</li><li>둘</li></ul>
        <ol><li>첫째</li></ol>
        <table><tr><td>왼쪽</td><td>오른쪽</td></tr></table>
        <a href="next.html">다음</a></body></html>)",
                 "http://127.0.0.1:1/pages/notice.html");
    const DrawList list = Draw();

    EXPECT_EQ(page.Title(), "알림");
    const std::vector<std::string> texts = Texts(list);
    // The "1." is not in the markup: it is the number that the ordered list draws before its item.
    for (const char* word : {"공지사항", "빨간", "글씨", "하나", "둘", "첫째", "1.", "왼쪽", "오른쪽", "다음"})
        EXPECT_TRUE(Contains(texts, word)) << word;

    // The heading is bold and twice the body's size (16 CSS pixels, two reference pixels each).
    const DrawText* heading = FindText(list, "공지사항");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    EXPECT_FLOAT_EQ(heading->fontSize, 64);
    const DrawText* red = FindText(list, "빨간");
    ASSERT_NE(red, nullptr);
    // 20 CSS pixels at two reference pixels each.
    EXPECT_FLOAT_EQ(red->fontSize, 40);
    EXPECT_FLOAT_EQ(red->color.r, 1);
    EXPECT_FLOAT_EQ(red->color.g, 0);
    // Words follow each other on a line; table cells sit side by side.
    EXPECT_GT(FindText(list, "글씨")->rect.x, red->rect.x);
    // Equal tops show that both words stand on one line.
    EXPECT_FLOAT_EQ(FindText(list, "글씨")->rect.y, red->rect.y);
    EXPECT_GT(FindText(list, "오른쪽")->rect.x, FindText(list, "왼쪽")->rect.x);
    EXPECT_FLOAT_EQ(FindText(list, "오른쪽")->rect.y, FindText(list, "왼쪽")->rect.y);
    // The body's background fills the view; list bullets are round shapes left of their items.
    const std::vector<DrawShape> shapes = CommandsOf<DrawShape>(list);
    ASSERT_FALSE(shapes.empty());
    // The background is painted first, so it is the first shape. Blue tells #fff6e5 from white:
    // 0xE5 is 229, or about 0.898.
    EXPECT_NEAR(shapes.front().color.b, 0xE5 / 255.0f, 1e-3f);
    // The body's margin of 10px does not shrink the background, which spans the full view width.
    EXPECT_FLOAT_EQ(shapes.front().rect.width, kReferenceWidth);
    const DrawText* item = FindText(list, "하나");
    // A bullet is recognised by its rounding, by lying left of the word and by having its top
    // within the word's height.
    const bool bullet = std::any_of(shapes.begin(), shapes.end(), [&](const DrawShape& shape) {
        return shape.radius > 0 && shape.rect.x < item->rect.x && shape.rect.y > item->rect.y &&
               shape.rect.y < item->rect.y + item->rect.height;
    });
    EXPECT_TRUE(bullet);
    // Underlined link: a thin shape under its word.
    const DrawText* link = FindText(list, "다음");
    // A height of 4 reference pixels is 2 CSS pixels, thin enough to exclude box backgrounds; the
    // left edge must match the word's to within one pixel.
    EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](const DrawShape& shape) {
        return shape.rect.height <= 4 && shape.rect.y > link->rect.y && std::abs(shape.rect.x - link->rect.x) < 1;
    }));
}

// The bytes of multi-byte characters must pass through untouched, while ASCII letters between them
// still change under uppercase. Capitalize raises only a word's first letter and leaves the rest,
// so heLLo becomes HeLLo; a word that begins with a non-ASCII character keeps its later t small.
TEST_F(HtmlPageTest, TextTransformsChangeAsciiLettersOnly) {
    struct Case {
        std::string transform;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"uppercase", {"HELLO", "\xC3\xA9T\xC3\xA9", "\xEB\x8F\x84\xEB\xB3\xB4", "X-RAY"}},
        {"lowercase", {"hello", "\xC3\xA9t\xC3\xA9", "\xEB\x8F\x84\xEB\xB3\xB4", "x-ray"}},
        {"capitalize", {"HeLLo", "\xC3\xA9t\xC3\xA9", "\xEB\x8F\x84\xEB\xB3\xB4", "X-Ray"}},
    };
    HtmlPage& page = AddPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        // The same page object takes each document in turn, so the new text must replace the old
        // one.
        page.SetHtml("<p style=\"text-transform: " + c.transform + "\">heLLo \xC3\xA9t\xC3\xA9 \xEB\x8F\x84\xEB\xB3\xB4 x-Ray</p>",
                     "http://127.0.0.1:1/page.html");
        const std::vector<std::string> texts = Texts(Draw());
        for (const std::string& word : c.words) EXPECT_TRUE(Contains(texts, word)) << word;
    }
}

TEST_F(HtmlPageTest, PicturesFromDiskAreDrawnAtTheirSizeAndTheLayoutMakesRoomForThem) {
    WritePicture(folder / "cat.png", 50, 30, 200);
    HtmlPage& page = AddPage();
    // The file address lets cat.png be found beside page.html. No page.html is written, as the
    // markup is passed in directly.
    page.SetHtml(R"(<body style="margin:0"><img src="cat.png"><p>아래</p></body>)", "file://" + folder.Path().string() + "/page.html");
    const DrawList list = Draw();
    const std::vector<DrawTriangles> pictures = CommandsOf<DrawTriangles>(list);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_NE(pictures[0].texture, nullptr);
    EXPECT_EQ(pictures[0].texture->Width(), 50);
    const auto corners = QuadCorners(pictures[0]);
    // Corners 0 and 2 lie opposite each other, so their difference is the size: 50 x 30 CSS pixels
    // become 100 x 60.
    ExpectNear(corners[2] - corners[0], Vector2{100, 60}, "picture size in reference pixels");
    // The paragraph has to start at or below the picture's bottom edge, so the layout must know
    // the picture's height.
    EXPECT_GE(FindText(list, "아래")->rect.y, corners[2].y);
}

TEST_F(HtmlPageTest, ASmallPictureRepeatedOverAHugeBoxIsDrawnWithoutMillionsOfTiles) {
    // 2 x 2 tiles over 20,000 x 20,000 CSS pixels would be 100 million tiles.
    WritePicture(folder / "dot.png", 2, 2, 200);
    HtmlPage& page = AddPage();
    page.SetHtml(R"(<body style="margin:0"><div style="width:20000px; height:20000px; background: url(dot.png) repeat">)"
                 R"(칸</div></body>)",
                 "file://" + folder.Path().string() + "/page.html");
    const DrawList list = Draw();
    const std::vector<DrawTriangles> tiles = CommandsOf<DrawTriangles>(list);
    EXPECT_GT(tiles.size(), 100u);  // the view's top rows are tiled
    // A tile is 4 reference pixels wide, so one row across an 800-wide view takes 200 tiles, and
    // this bound amounts to 100 such rows.
    EXPECT_LE(tiles.size(), 20000u);
    // Text painted after the background must still be drawn when the tiling is cut short.
    EXPECT_NE(FindText(list, "칸"), nullptr);
}

TEST_F(HtmlPageTest, DraggingScrollsWithinThePageAndDrawsOnlyWhatIsInView) {
    std::string html = "<body>";
    for (int i = 0; i < 80; ++i) html += "<p>줄" + std::to_string(i) + "</p>";
    HtmlPage& page = AddPage();
    page.SetHtml(html + "</body>", "http://127.0.0.1:1/long.html");
    EXPECT_TRUE(Contains(Texts(Draw()), "줄0"));
    EXPECT_FALSE(Contains(Texts(Draw()), "줄79"));
    // With nothing to scroll, the limit checks below would hold trivially, so the test stops here.
    ASSERT_GT(page.MaxScrollY(), 0);

    Drag({400, 1000}, {400, 400});
    EXPECT_NEAR(page.ScrollY(), 300, 1);  // 600 reference pixels are 300 CSS pixels
    // Dragging past the end stops at the end; dragging back past the top stops at the top.
    for (int i = 0; i < 20; ++i) Drag({400, 1200}, {400, 100});
    // Twenty drags of 1100 reference pixels ask for 11,000 CSS pixels in all; the position must
    // end exactly on the limit, not beyond it.
    EXPECT_FLOAT_EQ(page.ScrollY(), page.MaxScrollY());
    EXPECT_TRUE(Contains(Texts(Draw()), "줄79"));
    EXPECT_FALSE(Contains(Texts(Draw()), "줄0"));
    for (int i = 0; i < 20; ++i) Drag({400, 100}, {400, 1200});
    EXPECT_FLOAT_EQ(page.ScrollY(), 0);
}

TEST_F(HtmlPageTest, AFlickGlidesOnAndSlowsDown) {
    std::string html = "<body>";
    // A long page gives the glide room to run.
    for (int i = 0; i < 200; ++i) html += "<p>줄</p>";
    HtmlPage& page = AddPage();
    page.SetHtml(html + "</body>", "http://127.0.0.1:1/long.html");
    Draw();
    // Release::Moving lets go while the pointer is still in motion, which is what sets off the
    // glide.
    Drag({400, 1000}, {400, 700}, 4, Release::Moving);
    const float released = page.ScrollY();
    Steps(10, kFrame);
    const float glided = page.ScrollY();
    EXPECT_GT(glided, released);
    Steps(600, kFrame);
    const float stopped = page.ScrollY();
    Steps(10, kFrame);
    // After 600 frames the glide must have ended completely, so ten more frames may not change the
    // position.
    EXPECT_FLOAT_EQ(page.ScrollY(), stopped);
}

TEST_F(HtmlPageTest, TappingALinkAsksForItsAbsoluteAddressAndAFragmentLinkScrollsThePage) {
    std::string html = R"(<body><a href="faq.html?x=1">자주 묻는 질문</a> <a href="#end">끝으로</a>)";
    for (int i = 0; i < 80; ++i) html += "<p>줄</p>";
    html += R"(<h2 id="end">끝</h2></body>)";
    HtmlPage& page = AddPage();
    std::vector<std::string> followed;
    // The page only reports the address of a followed link; loading it is left to the owner of the
    // callback.
    page.onLink = [&](const std::string& url) { followed.push_back(url); };
    page.SetHtml(html, "http://127.0.0.1:1/pages/notice.html");
    const DrawList list = Draw();
    const DrawText* link = FindText(list, "자주");
    const DrawText* jump = FindText(list, "끝으로");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(jump, nullptr);

    Down(link->rect.Center());
    Up(link->rect.Center());
    // faq.html replaces the last part of /pages/notice.html, and the query is kept.
    EXPECT_EQ(followed, std::vector<std::string>{"http://127.0.0.1:1/pages/faq.html?x=1"});

    // The position taken from the first drawing is still right, because tapping the other link did
    // not scroll the page.
    Down(jump->rect.Center());
    Up(jump->rect.Center());
    // A fragment link is handled inside the page and does not reach onLink.
    EXPECT_EQ(followed.size(), 1u);
    EXPECT_GT(page.ScrollY(), 500);
}

TEST_F(HtmlPageTest, AFragmentNamesTheElementWithExactlyThatIdElseThatName) {
    const auto lines = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "<p>줄</p>";
        return text;
    };
    // The three targets stand in the order quoted id, name "end", id "End", with 40 paragraphs
    // before each. A larger scroll position therefore tells which of them was found.
    const std::string html = "<body>" + lines() + R"(<h2 id='q"]x'>따옴표</h2>)" + lines() +
                             R"(<p name="end">이름</p>)" + lines() + R"(<h2 id="End">대문자</h2></body>)";
    HtmlPage& page = AddPage();
    page.SetHtml(html, "http://127.0.0.1:1/faq.html");
    Draw();  // the page has a view height: fragments scroll it from now on
    const auto scrollFor = [&](const std::string& fragment) {
        // Setting the document again also starts from the top, so a fragment that matches nothing
        // gives 0 and not the previous position.
        page.SetHtml(html, "http://127.0.0.1:1/faq.html#" + fragment);
        return page.ScrollY();
    };
    const float quoted = scrollFor("q\"]x");
    EXPECT_GT(quoted, 300);  // quotes and brackets are part of the name, not of a selector
    EXPECT_GT(scrollFor("end"), quoted);
    EXPECT_GT(scrollFor("End"), scrollFor("end"));  // ids are told apart by case
    // "q" is only the beginning of an id, and "*" would match everything if it were read as a
    // selector.
    for (const char* missing : {"q", "nowhere", "\"]", "*"}) EXPECT_EQ(scrollFor(missing), 0) << missing;
}

TEST_F(HtmlPageTest, PicturesComeThroughWebRequestsAndAMissingOneLeavesThePageWhole) {
    LoopbackServer server;
    WritePicture(folder / "dot.png", 8, 8, 10);
    const std::string png = ReadFile(folder / "dot.png");
    // The route is registered before the server starts, so it is there for the first request.
    server.Routes().Get("/dot.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
    server.Start();
    HtmlPage& page = AddPage();
    // Capturing begins before the page is set, so that the message about the missing picture
    // cannot be missed.
    LogCapture capture;
    // The leading slash resolves against the host, so the request goes to /dot.png and not to
    // /pages/dot.png.
    page.SetHtml(R"(<body><img src="/dot.png"><img src="/gone.png"><p>글</p></body>)", server.Url("/pages/a.html"));
    Draw();
    // No frame has been stepped yet, so both requests are still open.
    EXPECT_EQ(page.PendingImages(), 2);
    // The requests run in real time: each turn steps a frame and then leaves the server half a
    // millisecond. The limit of turns keeps a hanging request from blocking the test.
    for (int i = 0; i < 40000 && page.PendingImages() > 0; ++i) {
        Step(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A failed request must leave the count as well, or the page would wait for ever.
    EXPECT_EQ(page.PendingImages(), 0);
    const DrawList list = Draw();
    ASSERT_EQ(CommandsOf<DrawTriangles>(list).size(), 1u);
    EXPECT_TRUE(Contains(Texts(list), "글"));
    EXPECT_TRUE(capture.Contains("gone.png"));
}

TEST_F(HtmlPageTest, APageIsLaidOutAgainWhenItsWidthChanges) {
    HtmlPage& page = AddPage();
    page.SetHtml("<body>" + std::string(50, 'x') + " 끝</body>", "http://127.0.0.1:1/a.html");
    Draw();
    // Draw has already laid the page out at this width, so the same size needs no new layout and
    // the call returns false.
    EXPECT_FALSE(page.LayOutIfNeeded(kReferenceWidth, kDefaultReferenceHeight));
    EXPECT_TRUE(page.LayOutIfNeeded(300, kDefaultReferenceHeight));
}

}  // namespace
}  // namespace engine::test
