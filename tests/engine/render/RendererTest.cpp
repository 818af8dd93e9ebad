/*
 * Draws hand-built lists through a Renderer and checks the pixels of the resulting screenshot,
 * along with the counters in LastFrame(). Lists use layout units; on a canvas of 800 x 1280 a unit
 * is a pixel, so most coordinates can be compared directly. Small helpers find the bounds of
 * bright pixels or compare one pixel with a tolerance. The renderer keeps copies of textures and
 * texts between frames, so the cases about caching use one renderer for several draws. LastFrame()
 * describes the latest Draw() and has to be read before the next.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderTarget.h"

#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr std::uint32_t kBlack = 0x000000;

struct Ink {
    int count = 0;
    // These values mean that nothing was found: the first bright pixel replaces all four. Check
    // count before trusting the bounds.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Pixels brighter than half in any channel.
Ink InkOf(const Screenshot& shot) {
    Ink ink;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t p = shot.PixelAt(x, y);
            // A pixel is packed as 0xRRGGBB. Faint edge pixels fall below 128 and are left out, so
            // the bounds can be slightly tighter than the glyphs.
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x), ink.minY = std::min(ink.minY, y);
            ink.maxX = std::max(ink.maxX, x), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

void ExpectPixelNear(const Screenshot& shot, int x, int y, std::uint32_t expected, int tolerance = 2) {
    const std::uint32_t actual = shot.PixelAt(x, y);
    // Channels are compared one by one, red at shift 16 down to blue at 0. Comparing the packed
    // numbers would turn a difference of one in red into 65536.
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance) << "pixel (" << x << ", " << y << ") is " << std::hex << actual
                                              << ", expected " << expected;
    }
}

std::shared_ptr<Texture> Quadrants() {
    // 4 x 4: red, green over blue, white, in 2 x 2 blocks.
    auto texture = std::make_shared<Texture>(4, 4, "quadrants");
    const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Integer division picks the block: pixel (3, 1) gives 0 x 2 + 1 = 1, green, and pixel
            // (0, 3) gives 1 x 2 + 0 = 2, blue.
            const std::uint8_t* c = colours[(y / 2) * 2 + x / 2];
            std::copy(c, c + 4, texture->MutablePixels().begin() + (y * 4 + x) * 4);
        }
    // Comes after the last write, so that the copy the renderer makes has all the pixels.
    texture->MarkChanged();
    return texture;
}

void Fill(Texture& texture, std::array<std::uint8_t, 4> rgba) {
    // Pixels are four bytes each, so i % 4 selects the channel whatever the texture's size.
    for (std::size_t i = 0; i < texture.MutablePixels().size(); ++i) texture.MutablePixels()[i] = rgba[i % 4];
    texture.MarkChanged();
}

class RendererTest : public ::testing::Test {
protected:
    // The canvas and the renderer are members, so a second call in the same test draws over the
    // earlier picture and finds the caches filled.
    Screenshot Draw(const DrawList& list) {
        renderer.Draw(list, canvas);
        return canvas.ToScreenshot();
    }
    // The font size of 40 is what the height limits in the text cases below are based on.
    DrawText Text(std::string text, Rect rect, TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true) {
        DrawText command;
        command.text = std::move(text);
        command.rect = rect;
        command.fontSize = 40;
        command.alignment = alignment;
        command.wrap = wrap;
        command.color = kWhite;
        return command;
    }

    PixelCanvas canvas{800, 1280};
    Renderer renderer;
};

TEST_F(RendererTest, ShapesFillRectanglesRoundedCornersAndCircles) {
    DrawList list;
    list.Add(DrawShape{{100, 100, 200, 100}, 0, kRed});
    list.Add(DrawShape{{400, 100, 200, 100}, 40, kGreen});
    // A radius of half the side turns the square into a circle about (150, 450). The pixel at
    // (104, 404) is about 64 from that centre and stays black.
    list.Add(DrawShape{{100, 400, 100, 100}, 50, kBlue});
    list.Add(DrawShape{{100, 100, 200, 100}, 0, {1, 1, 1, 0.5f}});  // half white over the red
    const Screenshot shot = Draw(list);
    // White at half strength over red keeps red at 255 and lifts green and blue from 0 to about
    // 128, which is 0x80.
    ExpectPixelNear(shot, 150, 150, 0xFF8080);
    ExpectPixelNear(shot, 99, 99, kBlack);
    ExpectPixelNear(shot, 500, 150, 0x00FF00);
    ExpectPixelNear(shot, 500, 101, 0x00FF00);  // a straight edge reaches the rectangle's side
    // The corner's arc is centred at (440, 140). This pixel is about 53 away from it, more than
    // the radius of 40.
    ExpectPixelNear(shot, 402, 102, kBlack);    // the rounded corner leaves the corner out
    ExpectPixelNear(shot, 150, 450, 0x0000FF);
    ExpectPixelNear(shot, 150, 402, 0x0000FF);
    ExpectPixelNear(shot, 104, 404, kBlack);
}

TEST_F(RendererTest, TrianglesAreColouredOrTexturedAndTinted) {
    DrawList list;
    list.AddQuad({Vector2{0, 0}, {200, 0}, {200, 200}, {0, 200}}, Quadrants(), {0, 0, 1, 1}, kWhite);
    list.AddQuad({Vector2{300, 0}, {500, 0}, {500, 200}, {300, 200}}, Quadrants(), {0, 0, 1, 1}, {1, 0.5f, 1, 1});
    list.AddQuad({Vector2{600, 0}, {700, 50}, {650, 150}, {600, 100}}, nullptr, {0, 0, 1, 1}, kGreen);
    const Screenshot shot = Draw(list);
    // A texel covers 50 pixels here. The sample at 40 lies between the centres of two red texels,
    // at 25 and 75, so filtering mixes in no green.
    ExpectPixelNear(shot, 40, 40, 0xFF0000, 8);
    ExpectPixelNear(shot, 160, 40, 0x00FF00, 8);
    ExpectPixelNear(shot, 40, 160, 0x0000FF, 8);
    ExpectPixelNear(shot, 160, 160, 0xFFFFFF, 8);
    ExpectPixelNear(shot, 460, 160, 0xFF80FF, 8);  // the vertex colour multiplies the texture
    // Without a texture the vertex colour is used alone.
    ExpectPixelNear(shot, 640, 80, 0x00FF00);
    ExpectPixelNear(shot, 690, 120, kBlack);
}

TEST_F(RendererTest, AChangedTextureIsCopiedAgainAndAnUnchangedOneIsNot) {
    auto texture = std::make_shared<Texture>(8, 8, "changing");
    Fill(*texture, {255, 0, 0, 255});
    DrawList list;
    // The list shares the texture with this test, so later changes to it are seen without building
    // the list again.
    list.AddQuad({Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}}, texture, {0, 0, 1, 1}, kWhite);
    ExpectPixelNear(Draw(list), 50, 50, 0xFF0000);
    EXPECT_EQ(renderer.LastFrame().texturesUploaded, 1);
    ExpectPixelNear(Draw(list), 50, 50, 0xFF0000);
    // The second frame shows the same red without another copy.
    EXPECT_EQ(renderer.LastFrame().texturesUploaded, 0);
    Fill(*texture, {0, 0, 255, 255});
    ExpectPixelNear(Draw(list), 50, 50, 0x0000FF);
    EXPECT_EQ(renderer.LastFrame().texturesUploaded, 1);
    // No MarkChanged() follows, so Resize() alone must make the renderer copy again.
    texture->Resize(2, 2);  // another size: a new copy, transparent
    ExpectPixelNear(Draw(list), 50, 50, kBlack);
    EXPECT_EQ(renderer.LastFrame().texturesUploaded, 1);
}

TEST_F(RendererTest, CopiesOfTexturesAndTextsNotDrawnForAWhileAreFreed) {
    DrawList list;
    auto texture = Quadrants();
    list.AddQuad({Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}}, texture, {0, 0, 1, 1}, kWhite);
    list.Add(Text("달보", {0, 200, 400, 100}));
    Draw(list);
    EXPECT_EQ(renderer.LastFrame().cachedTextures, 1u);
    EXPECT_EQ(renderer.LastFrame().cachedTexts, 1u);
    // This and the Clear() below drop the test's own holds on the texture, leaving whatever the
    // renderer keeps.
    texture.reset();
    list.Clear();
    // The cached copies age by frames drawn, so empty frames are drawn until kKeepFrames is well
    // past. The renderer is called directly, as no screenshot is needed.
    for (std::uint64_t frame = 0; frame <= Renderer::kKeepFrames + 30; ++frame) renderer.Draw(list, canvas);
    EXPECT_EQ(renderer.LastFrame().cachedTextures, 0u);
    EXPECT_EQ(renderer.LastFrame().cachedTexts, 0u);
}

TEST_F(RendererTest, TextHasInkInItsColourInsideItsRectangle) {
    DrawList list;
    DrawText text = Text("달보 전화 Hello", {100, 100, 600, 100});
    text.color = kRed;
    list.Add(text);
    const Screenshot shot = Draw(list);
    const Ink ink = InkOf(shot);
    // Stops a blank picture here, where the starting bounds would make the comparisons below
    // meaningless.
    ASSERT_GT(ink.count, 200);
    EXPECT_GE(ink.minX, 100);
    EXPECT_LE(ink.maxX, 700);
    EXPECT_GE(ink.minY, 100);
    EXPECT_LE(ink.maxY, 160);
    // The mask picks green and blue. Both must be zero even in soft edge pixels, because red over
    // black gives nothing but darker reds.
    for (int y = ink.minY; y <= ink.maxY; ++y)
        for (int x = ink.minX; x <= ink.maxX; ++x) EXPECT_EQ(shot.PixelAt(x, y) & 0x00FFFF, 0u);
}

TEST_F(RendererTest, TextIsAlignedInItsRectangle) {
    const Rect rect{100, 100, 600, 300};
    // Says which side of the ink is compared with the expected coordinate. For MiddleRight that is
    // the right side against 700 and the vertical middle against 250.
    enum class Edge { Min, Centre, Max };
    struct Case {
        TextAnchor anchor;
        Edge horizontal;
        float x;
        Edge vertical;
        float y;
    } const cases[] = {
        {TextAnchor::UpperLeft, Edge::Min, 100, Edge::Min, 100},
        {TextAnchor::UpperCenter, Edge::Centre, 400, Edge::Min, 100},
        {TextAnchor::MiddleRight, Edge::Max, 700, Edge::Centre, 250},
        {TextAnchor::LowerCenter, Edge::Centre, 400, Edge::Max, 400},
        {TextAnchor::LowerRight, Edge::Max, 700, Edge::Max, 400},
    };
    // Edges sit within the font's side bearings and line spacing; centres are exact but for
    // the glyphs' own asymmetry.
    const auto check = [](Edge edge, int min, int max, float expected, const char* axis) {
        const float centre = (static_cast<float>(min) + static_cast<float>(max)) / 2;
        const float actual = edge == Edge::Min ? static_cast<float>(min) : edge == Edge::Max ? static_cast<float>(max) : centre;
        EXPECT_NEAR(actual, expected, edge == Edge::Centre ? 6 : 12) << axis;
    };
    for (const Case& c : cases) {
        DrawList list;
        list.Add(Text("전화 받기", rect, c.anchor));
        const Ink ink = InkOf(Draw(list));
        ASSERT_GT(ink.count, 0);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        check(c.horizontal, ink.minX, ink.maxX, c.x, "x");
        check(c.vertical, ink.minY, ink.maxY, c.y, "y");
        // Whatever the alignment, the ink must stay between the rectangle's top and bottom.
        EXPECT_GE(ink.minY, 100);
        EXPECT_LE(ink.maxY, 400);
    }
}

TEST_F(RendererTest, TextWrapsInsideItsWidthAndBreaksAtNewlines) {
    const std::string longText = "최초 진입시에는 인터넷 연결이 필요합니다 모바일 데이터 사용 혹은 와이파이를 연결해주세요";
    DrawList wrapped;
    wrapped.Add(Text(longText, {100, 100, 300, 800}));
    const Ink many = InkOf(Draw(wrapped));
    EXPECT_LE(many.maxX, 400);
    // More than 160 pixels of height at font size 40 takes several lines.
    EXPECT_GT(many.maxY - many.minY, 4 * 40);

    DrawList unwrapped;
    unwrapped.Add(Text(longText, {100, 100, 300, 800}, TextAnchor::UpperLeft, false));
    const Ink one = InkOf(Draw(unwrapped));
    EXPECT_GT(one.maxX, 700);  // past the rectangle: only the clip stack cuts text
    // Under 60 pixels there is room for a single line, so with wrapping off the text did not
    // break.
    EXPECT_LT(one.maxY - one.minY, 60);

    DrawList lines;
    // Wrapping is off, so the break can come from the newline alone. The limits of 60 and 120
    // below fit two lines, not one or three.
    lines.Add(Text("업데이트\n할까요?", {100, 100, 600, 800}, TextAnchor::UpperLeft, false));
    const Ink two = InkOf(Draw(lines));
    EXPECT_GT(two.maxY - two.minY, 60);
    EXPECT_LT(two.maxY - two.minY, 120);
}

TEST_F(RendererTest, ATextTurnedByQuarterTurnsIsTheUprightTextTurned) {
    // Wider than the turned rectangle's screen width: it must wrap at its own width, not that.
    const std::string text = "달보 노래 10";
    const int width = 300, height = 120;
    DrawList upright;
    upright.Add(Text(text, {100, 100, width, height}));
    const Screenshot expected = Draw(upright);
    ASSERT_GT(InkOf(expected).count, 0);
    const struct {
        std::uint8_t turns;
        // For one turn, upright (0, 0) goes to (119, 0): the top left corner moves to the top
        // right, so turns run clockwise.
        std::function<std::pair<int, int>(int u, int v)> at;  // where upright pixel (u, v) goes
    } cases[] = {
        {1, [&](int u, int v) { return std::pair{height - 1 - v, u}; }},
        {2, [&](int u, int v) { return std::pair{width - 1 - u, height - 1 - v}; }},
        {3, [&](int u, int v) { return std::pair{v, width - 1 - u}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turns));
        DrawList turned;
        // The rectangle is the box on the screen after turning, so odd turns swap its sides to 120
        // x 300. The text must still be laid out at a width of 300.
        DrawText command = Text(text, c.turns % 2 ? Rect{100, 100, height, width} : Rect{100, 100, width, height});
        command.quarterTurns = c.turns;
        turned.Add(command);
        const Screenshot shot = Draw(turned);
        int wrong = 0;
        for (int v = 0; v < height; ++v)
            for (int u = 0; u < width; ++u) {
                const auto [x, y] = c.at(u, v);
                // The comparison is exact. Quarter turns map pixels onto pixels, so no blending is
                // allowed for.
                wrong += shot.PixelAt(100 + x, 100 + y) != expected.PixelAt(100 + u, 100 + v);
            }
        EXPECT_EQ(wrong, 0);
        // The loop looks inside the rectangle; the count over the whole canvas also catches ink
        // that landed elsewhere.
        EXPECT_EQ(InkOf(shot).count, InkOf(expected).count);
    }
}

TEST_F(RendererTest, ASteadyTextIsRenderedOnce) {
    DrawList list;
    list.Add(Text("연속 통화", {0, 0, 400, 100}));
    list.Add(Text("연속 재생", {0, 100, 400, 100}));
    Draw(list);
    EXPECT_EQ(renderer.LastFrame().textsRendered, 2);
    Draw(list);
    EXPECT_EQ(renderer.LastFrame().textsRendered, 0);
    // Same words and rectangle in another size. That needs a rendering of its own, while the two
    // earlier texts come from the cache, hence the count of 1.
    DrawText bigger = Text("연속 통화", {0, 0, 400, 100});
    bigger.fontSize = 50;
    list.Add(bigger);
    Draw(list);
    EXPECT_EQ(renderer.LastFrame().textsRendered, 1);
}

TEST_F(RendererTest, ClipsIntersectAndPopBack) {
    const DrawShape everything{{0, 0, 800, 1280}, 0, kWhite};
    DrawList list;
    list.PushClip({100, 100, 200, 200});
    // With both clips in force, drawing is limited to their overlap, from (150, 150) up to (300,
    // 300).
    list.PushClip({150, 150, 200, 200});
    list.Add(everything);
    list.PopClip();
    list.Add(DrawShape{{0, 0, 800, 1280}, 0, kRed});  // only the outer clip is left
    list.PopClip();
    list.PopClip();  // one pop too many is ignored
    list.Add(DrawShape{{600, 600, 100, 100}, 0, kGreen});
    const Screenshot shot = Draw(list);
    ExpectPixelNear(shot, 120, 120, 0xFF0000);
    // The outer clip runs from 100 for 200 pixels, so 299 is its last pixel and 300 is outside.
    ExpectPixelNear(shot, 299, 299, 0xFF0000);
    ExpectPixelNear(shot, 300, 300, kBlack);
    ExpectPixelNear(shot, 99, 99, kBlack);
    ExpectPixelNear(shot, 650, 650, 0x00FF00);

    // In the list above, red covers what the inner clip let through, so the overlap is checked
    // with a list of its own. Its clips are left open at the end.
    DrawList nested;
    nested.PushClip({100, 100, 200, 200});
    nested.PushClip({150, 150, 200, 200});
    nested.Add(everything);
    const Screenshot inner = Draw(nested);
    ExpectPixelNear(inner, 200, 200, 0xFFFFFF);
    // This pixel is in the first clip alone, and (320, 320) is in the second alone. Both stay
    // black, so the clips intersect instead of the newer one replacing the older.
    ExpectPixelNear(inner, 120, 120, kBlack);
    ExpectPixelNear(inner, 320, 320, kBlack);
}

TEST_F(RendererTest, CommandsOutsideTheClipAreNotDrawn) {
    DrawList list;
    list.PushClip({0, 0, 800, 200});
    list.Add(DrawShape{{0, 100, 800, 50}, 0, kRed});
    list.Add(DrawShape{{0, 300, 800, 50}, 0, kRed});
    list.AddQuad({Vector2{0, 900}, {100, 900}, {100, 1000}, {0, 1000}}, Quadrants(), {0, 0, 1, 1}, kWhite);
    list.Add(Text("보이지 않는 글", {0, 600, 800, 100}));
    list.PopClip();
    // An empty clip hides everything drawn under it.
    list.PushClip({0, 0, 0, 0});
    list.Add(DrawShape{{0, 0, 800, 1280}, 0, kRed});
    list.PopClip();
    list.Add(DrawShape{{-500, 0, 100, 100}, 0, kRed});  // left of the layout
    Draw(list);
    EXPECT_EQ(renderer.LastFrame().drawn, 1);
    // The five are the shape at y 300, the quad, the text, the shape under the empty clip and the
    // one left of the layout.
    EXPECT_EQ(renderer.LastFrame().culled, 5);
    // Culling must come before the costly work: the hidden text was not rendered and the hidden
    // quad's texture was not copied.
    EXPECT_EQ(renderer.LastFrame().textsRendered, 0);
    EXPECT_EQ(renderer.LastFrame().texturesUploaded, 0);
}

TEST_F(RendererTest, WhatAnOpaquePictureOverTheWholeCanvasHidesIsNotDrawn) {
    auto opaque = std::make_shared<Texture>(4, 4, "opaque");
    Fill(*opaque, {0, 0, 255, 255});
    auto seeThrough = std::make_shared<Texture>(4, 4, "see-through");
    Fill(*seeThrough, {0, 0, 255, 128});
    // Builds a red background with the picture over it, reaching from the left edge to the given
    // x.
    const auto scene = [](std::shared_ptr<Texture> texture, float right) {
        DrawList list;
        list.Add(DrawShape{{0, 0, 800, 1280}, 0, kRed});
        list.AddQuad({Vector2{0, 0}, {right, 0}, {right, 1280}, {0, 1280}}, std::move(texture), {0, 0, 1, 1}, kWhite);
        return list;
    };
    // A frame of green first: nothing of it may be left where the picture does not reach.
    DrawList green;
    green.Add(DrawShape{{0, 0, 800, 1280}, 0, kGreen});
    Draw(green);

    Screenshot shot = Draw(scene(opaque, 800));
    EXPECT_EQ(renderer.LastFrame().culled, 1);  // the red shape under the picture
    ExpectPixelNear(shot, 799, 1279, 0x0000FF);

    shot = Draw(scene(opaque, 799));  // one column short: the red shows there
    // The picture has to cover the whole canvas before anything under it is skipped; one missing
    // column is enough to draw it all.
    EXPECT_EQ(renderer.LastFrame().culled, 0);
    ExpectPixelNear(shot, 799, 640, 0xFF0000);
    ExpectPixelNear(shot, 798, 640, 0x0000FF);

    shot = Draw(scene(seeThrough, 800));  // see-through: the red under it counts
    EXPECT_EQ(renderer.LastFrame().culled, 0);
    // An alpha of 128 is about 0.502, which leaves 127 of the red, 0x7F, and adds 128 of blue,
    // 0x80.
    ExpectPixelNear(shot, 400, 640, 0x7F0080, 2);
}

TEST(RendererLayout, ATallCanvasGetsATallLayoutAtItsRealPixels) {
    // 1080 x 2400: 800 x 1777.8 units, 1.35 pixels each, no bars.
    PixelCanvas canvas(1080, 2400);
    Renderer renderer;
    DrawList list;
    list.Add(DrawShape{{0, 0, 800, 1777.78f}, 0, kWhite});
    // At 1.35 pixels a unit, the red starts at column 400 x 1.35 = 540 and row 1677.78 x 1.35 =
    // 2265. The samples below lie close on both sides of those edges.
    list.Add(DrawShape{{400, 1677.78f, 400, 100}, 0, kRed});  // the last 100 units, right half
    renderer.Draw(list, canvas);
    const Screenshot shot = canvas.ToScreenshot();
    ExpectPixelNear(shot, 0, 0, 0xFFFFFF);
    ExpectPixelNear(shot, 1079, 2399, 0xFF0000);
    ExpectPixelNear(shot, 540, 2266, 0xFF0000);  // (400, 1678.5) units
    ExpectPixelNear(shot, 539, 2300, 0xFFFFFF);
    ExpectPixelNear(shot, 1079, 2263, 0xFFFFFF);
}

// A mixed scene with clips, rounded shapes, text, textures and tinted or tilted pictures. One of
// the tests using it compares the result with a stored image, so a change here makes that image
// out of date.
DrawList Gallery() {
    DrawList list;
    list.Add(DrawShape{{0, 0, 800, 1280}, 0, {0.95f, 0.9f, 0.8f, 1}});
    list.PushClip({40, 40, 720, 1000});
    for (int i = 0; i < 8; ++i) {
        // The last row starts at 60 + 7 x 130 = 970 and ends at 1080. The clip ends at 1040, so
        // that row is drawn cut off.
        const float y = 60 + static_cast<float>(i) * 130;
        list.Add(DrawShape{{60, y, 680, 110}, 24, {1, 1, 1, 1}});
        list.AddQuad({Vector2{80, y + 15}, {160, y + 15}, {160, y + 95}, {80, y + 95}}, Quadrants(), {0, 0, 1, 1}, kWhite);
        DrawText title;
        title.text = "달보 전화 " + std::to_string(i + 1);
        title.rect = {180, y + 15, 540, 40};
        title.fontSize = 32;
        title.bold = true;
        title.color = {0.2f, 0.2f, 0.3f, 1};
        list.Add(title);
        // Starts as a copy, so the colour carries over from the title; the fields set below are
        // the ones that differ.
        DrawText detail = title;
        detail.text = "다운로드 받은 대화 중 랜덤 연결 됩니다.";
        detail.rect = {180, y + 60, 540, 40};
        detail.fontSize = 24;
        detail.bold = false;
        detail.alignment = TextAnchor::MiddleRight;
        list.Add(detail);
    }
    list.PopClip();
    list.Add(DrawShape{{360, 1120, 80, 80}, 40, {0.9f, 0.3f, 0.3f, 0.8f}});
    // A picture seen at an angle: the right edge twice as near as the left.
    DrawTriangles tilted;
    tilted.texture = Quadrants();
    // The last number of a corner is 0.5 on the left and 1 on the right, which gives the
    // two-to-one nearness.
    const DrawVertex corners[4] = {{{60, 1090}, {0, 0}, kWhite, 0.5f}, {{300, 1060}, {1, 0}, kWhite, 1},
                                   {{300, 1240}, {1, 1}, kWhite, 1}, {{60, 1210}, {0, 1}, kWhite, 0.5f}};
    // Two triangles share the diagonal from corner 0 to corner 2, so those corners are listed
    // twice.
    for (int index : {0, 1, 2, 0, 2, 3}) tilted.vertices.push_back(corners[index]);
    list.Add(tilted);
    list.AddQuad({Vector2{500, 1080}, {740, 1100}, {720, 1230}, {520, 1210}}, Quadrants(), {0, 0, 1, 1}, {1, 0.6f, 0.2f, 0.7f});
    return list;
}

TEST(RendererOutput, TheSamePictureOnEveryRun) {
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        // The target and the renderer are new in both runs, so the second picture cannot profit
        // from anything cached in the first.
        HeadlessTarget target(800, 1280);
        Renderer renderer;
        renderer.Draw(Gallery(), target.FrameCanvas(800, 1280));
        const Screenshot shot = target.ReadPixels();
        ASSERT_FALSE(shot.Empty());
        if (run == 0) first = shot.rgb;
        else EXPECT_TRUE(shot.rgb == first) << "two runs drew different pictures";
    }
}

TEST(RendererOutput, AScreenshotSavesAsThePngOfThePicture) {
    HeadlessTarget target(200, 320);
    Renderer renderer;
    renderer.Draw(Gallery(), target.FrameCanvas(200, 320));
    const Screenshot shot = target.ReadPixels();
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "renderer-shot.png";
    std::string error;
    ASSERT_TRUE(shot.SavePng(file, error)) << error;
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(file));
    FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // The buffer has the file's size, so a short read would leave zeros at its end and has to stop
    // the test.
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), stream), bytes.size());
    std::fclose(stream);
    // Starts without a size; LoadImage() sets it from the file.
    Texture loaded(0, 0);
    ASSERT_TRUE(loaded.LoadImage(bytes, error)) << error;
    ASSERT_EQ(loaded.Width(), 200);
    ASSERT_EQ(loaded.Height(), 320);
    // The texture's pixel has alpha in its lowest byte, so shifting by 8 leaves 0xRRGGBB as in the
    // screenshot. Steps of 7 and 5 sample 46 x 40 = 1840 pixels.
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 200; x += 5) ASSERT_EQ(loaded.PixelAt(x, y) >> 8, shot.PixelAt(x, y)) << x << ", " << y;

    // SavePng() does not create folders. It returns false and names the path in the error text.
    EXPECT_FALSE(shot.SavePng(std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "shot.png", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    EXPECT_FALSE(Screenshot{}.SavePng(file, error));
}

// A hand-built list at half size against tests/data/render/gallery-400x640.png.
TEST(RendererOutput, TheGalleryMatchesItsReferenceImage) {
    // Half the layout's size on both axes, so the scene is drawn at a scale of 0.5 without bars.
    PixelCanvas canvas(400, 640);
    Renderer renderer;
    renderer.Draw(Gallery(), canvas);
    test::ExpectMatchesReferenceImage(canvas.ToScreenshot(), "gallery-400x640.png");
}

TEST(FontLibrary, AMissingFontFileSaysWhatToInstall) {
    try {
        // Just the first path is bad; the bold file is the usual one, so the error must be about
        // the first.
        FontLibrary fonts({"/nonexistent/NanumGothic.ttf", FontLibrary::DefaultFiles().bold});
        FAIL() << "no error for a missing font";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/NanumGothic.ttf"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("fonts-nanum"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The red channel of a pixel, 0..255: white drawn over black shows coverage.
int Level(const Screenshot& shot, int x, int y) { return static_cast<int>((shot.PixelAt(x, y) >> 16) & 0xFF); }

TEST(RendererQuality, ShapeEdgesCoverTheirBoundaryPixelsPartly) {
    PixelCanvas canvas(800, 1280);
    Renderer renderer;
    DrawList list;
    list.Add(DrawShape{{10.25f, 20, 100, 50.5f}, 0, kWhite});    // edges at x 10.25 and y 70.5
    list.Add(DrawShape{{200, 200, 100, 100}, 50, kWhite});       // a circle of radius 50 about (250, 250)
    list.Add(DrawShape{{400, 400, 200, 100}, 0, kWhite});        // whole pixels: as sharp as ever
    renderer.Draw(list, canvas);
    const Screenshot shot = canvas.ToScreenshot();
    // The shape covers pixel 10 from 10.25 to 11, which is 0.75 of it, and 0.75 x 255 is about
    // 191.
    EXPECT_NEAR(Level(shot, 10, 40), 191, 2) << "three quarters of the pixel is inside";
    EXPECT_EQ(Level(shot, 11, 40), 255);
    EXPECT_EQ(Level(shot, 9, 40), 0);
    EXPECT_NEAR(Level(shot, 50, 70), 128, 2) << "half the bottom row";
    // The circle: full inside, nothing outside, partly on the outline (along a diagonal too).
    EXPECT_EQ(Level(shot, 250, 250), 255);
    EXPECT_GE(Level(shot, 200, 250), 250) << "the leftmost pixel, its centre half a pixel inside";
    EXPECT_EQ(Level(shot, 198, 250), 0);
    int partial = 0;
    for (int x = 200; x < 300; ++x)
        for (int y = 200; y < 300; ++y)
            if (const int level = Level(shot, x, y); level > 0 && level < 255) ++partial;
    // The outline is 2 x pi x 50, about 314 pixels long, so a ring one pixel wide has a count of
    // that order. A hard edge would give next to none, a blurred one far more.
    EXPECT_GT(partial, 200) << "a soft ring all round, about one pixel wide";
    EXPECT_LT(partial, 500);
    const int diagonal = Level(shot, 214, 214);  // its centre 50.2 from the circle's: on the outline
    // The pixel's centre is 0.2 outside the outline, so about 0.5 - 0.2 = 0.3 of it is covered,
    // and 0.3 x 255 is about 77.
    EXPECT_NEAR(diagonal, 77, 12) << "about 0.3 of it inside";
    EXPECT_EQ(Level(shot, 400, 400), 255);
    EXPECT_EQ(Level(shot, 399, 400), 0);
    EXPECT_EQ(Level(shot, 599, 499), 255);
    EXPECT_EQ(Level(shot, 600, 499), 0);
}

TEST(RendererQuality, TurnedShapesHaveSoftEdgesAndKeepTheirArea) {
    // A 200 x 100 rectangle with corners of radius 30 about (400, 350), on black.
    const float area = 200 * 100 - (4 - std::numbers::pi_v<float>) * 30 * 30;
    // The four rounded corners take about 773 off the 20000, leaving 19227, and turning must not
    // change that.
    for (const float degrees : {0.0f, 10.0f, 45.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(degrees);
        PixelCanvas canvas(800, 1280);
        Renderer renderer;
        DrawList list;
        // The angle is in radians, and the shape turns about its own centre, (400, 350).
        list.Add(DrawShape{{300, 300, 200, 100}, 30, kWhite, degrees * std::numbers::pi_v<float> / 180});
        renderer.Draw(list, canvas);
        const Screenshot shot = canvas.ToScreenshot();
        float covered = 0;
        int partial = 0;
        // No corner is further than about 112 from the centre, so this window holds the shape at
        // any angle.
        for (int y = 200; y < 500; ++y)
            for (int x = 250; x < 550; ++x) {
                const int level = Level(shot, x, y);
                covered += static_cast<float>(level) / 255;
                if (level > 0 && level < 255) ++partial;
            }
        // Summing coverage measures the area, since a half-covered pixel adds a half. The
        // tolerance of 0.2 percent is about 38 pixels.
        EXPECT_NEAR(covered, area, area * 0.002f) << "each edge pixel is covered by its share";
        EXPECT_EQ(Level(shot, 400, 350), 255);
        EXPECT_EQ(Level(shot, 0, 0), 0);
        // At 0 and 90 degrees the straight sides lie on whole pixels and just the corners are
        // soft, so the count would be far lower.
        if (degrees != 0 && degrees != 90) {
            EXPECT_GT(partial, 400) << "a soft edge all round, not a stepped one";
            EXPECT_LT(partial, 1000) << "about one pixel wide";
        }
    }
    // A quarter turn is the upright shape with its sides swapped.
    PixelCanvas turned(800, 1280), upright(800, 1280);
    Renderer renderer;
    DrawList turnedList, uprightList;
    turnedList.Add(DrawShape{{300, 300, 200, 100}, 30, kWhite, std::numbers::pi_v<float> / 2});
    // Turning 200 x 100 about (400, 350) gives a box 100 wide and 200 high from (350, 250).
    uprightList.Add(DrawShape{{350, 250, 100, 200}, 30, kWhite});
    renderer.Draw(turnedList, turned);
    renderer.Draw(uprightList, upright);
    const Screenshot a = turned.ToScreenshot(), b = upright.ToScreenshot();
    int differing = 0;
    for (int y = 200; y < 500; ++y)
        for (int x = 300; x < 500; ++x) differing += std::abs(Level(a, x, y) - Level(b, x, y)) > 1;
    EXPECT_EQ(differing, 0);
}

TEST(RendererQuality, AScaledPictureIsFilteredAndAnUnscaledOneStaysSharp) {
    // Two texels, black and white.
    auto texture = std::make_shared<Texture>(2, 1, "two");
    // Replaces the whole pixel buffer, so it must list exactly 2 x 1 x 4 = 8 bytes.
    texture->MutablePixels() = {0, 0, 0, 255, 255, 255, 255, 255};
    texture->MarkChanged();
    PixelCanvas canvas(800, 1280);
    Renderer renderer;
    DrawList list;
    list.AddQuad({Vector2{0, 0}, {200, 0}, {200, 10}, {0, 10}}, texture, {0, 0, 1, 1}, kWhite);    // 100 times wider
    // Two texels over two whole pixels: pixel centres fall on texel centres, so filtering returns
    // the texels unchanged.
    list.AddQuad({Vector2{300, 0}, {302, 0}, {302, 1}, {300, 1}}, texture, {0, 0, 1, 1}, kWhite);  // texel for texel
    renderer.Draw(list, canvas);
    const Screenshot shot = canvas.ToScreenshot();
    // Black up to the first texel's centre (x 50), white from the second's (x 150), a ramp between.
    EXPECT_EQ(Level(shot, 10, 5), 0);
    // Halfway between the centres at 50 and 150 gives half of 255. At x 75 a quarter of the way is
    // done, which gives about 64.
    EXPECT_NEAR(Level(shot, 100, 5), 128, 3);
    EXPECT_NEAR(Level(shot, 75, 5), 64, 3);
    EXPECT_EQ(Level(shot, 190, 5), 255);
    // The ramp may stay level but must not fall back anywhere between the two centres.
    for (int x = 51; x < 150; ++x) EXPECT_GE(Level(shot, x, 5), Level(shot, x - 1, 5)) << x;
    EXPECT_EQ(Level(shot, 300, 0), 0);
    EXPECT_EQ(Level(shot, 301, 0), 255);
}

}  // namespace
}  // namespace engine
