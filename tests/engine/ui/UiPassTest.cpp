/*
 * Builds small UI trees, has DrawUi turn them into a draw list and checks the order, geometry,
 * colours and clips of its commands. Tests about order compare an Outline, where an object's red
 * value serves as its name, so the levels within such a scene must differ. Tests about geometry
 * pick one kind of command with CommandsOf and read its vertices or rectangle. The expected
 * numbers rest on a canvas of 800 x 1280, centre (400, 640): layouts count y upwards, the draw
 * list downwards from the top.
 */
#include "UiTest.h"
#include "engine/anim/CanvasGroup.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <numbers>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// What a list shows, one word per command: the colour's red value of quads and shapes ("q0.3",
// "s0.3"), texts ("t:<text>"), clips ("push", "pop").
std::vector<std::string> Outline(const DrawList& list) {
    std::vector<std::string> words;
    auto number = [](float value) {
        // std::to_string writes six decimals, which also rounds away float noise: 0.1f + 0.05f
        // becomes "0.150000" and then "0.15".
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        // A whole number loses all its decimals and would keep a bare point: "1.000000" becomes
        // "1." and then "1".
        if (text.back() == '.') text.pop_back();
        return text;
    };
    for (const DrawCommand& command : list.Commands()) {
        // The first vertex speaks for the whole command, so this suits quads of one colour. A
        // command without vertices makes at(0) throw, which fails the test.
        if (const auto* quad = std::get_if<DrawTriangles>(&command)) words.push_back("q" + number(quad->vertices.at(0).color.r));
        else if (const auto* shape = std::get_if<DrawShape>(&command)) words.push_back("s" + number(shape->color.r));
        else if (const auto* text = std::get_if<DrawText>(&command)) words.push_back("t:" + text->text);
        else if (std::holds_alternative<DrawPushClip>(command)) words.push_back("push");
        else words.push_back("pop");
    }
    return words;
}

// Red alone identifies the object in an Outline; the full alpha lets a group's fading be read
// straight from the vertex colour.
Color Grey(float level) { return {level, level, level, 1}; }

class UiPassTest : public UiTest {};

TEST_F(UiPassTest, RectanglesLandWhereTheirLayoutPutsThemOnTheScreen) {
    struct Case {
        const char* what;
        Layout layout;
        std::array<Vector2, 4> corners;  // top-left, top-right, bottom-right, bottom-left
    };
    // Anchors and pivot are fractions of the parent and of the object, with y upwards. The
    // stretched case: 800 - 40 by 1280 - 60 gives 760 x 1220, and its centre moves by (-10, -10)
    // to (390, 650) on the screen, so it spans 10 to 770 and 40 to 1260. In the turned case the
    // corners keep their names, so the box's own top-left ends up at the bottom left, (350, 740).
    const Case cases[] = {
        {"centred 200 x 100", Layout().Size({200, 100}), {{{300, 590}, {500, 590}, {500, 690}, {300, 690}}}},
        {"stretched with offsets 10/20 and -30/-40",
         Layout().Anchors({0, 0}, {1, 1}).At({-10, -10}).Size({-40, -60}),
         {{{10, 40}, {770, 40}, {770, 1260}, {10, 1260}}}},
        {"top-left corner, pivot top-left", AtTopLeft(20, 30, 100, 50), {{{20, 30}, {120, 30}, {120, 80}, {20, 80}}}},
        {"bottom-right anchor, pivot bottom-right",
         Layout().Anchors({1, 0}, {1, 0}).Pivot({1, 0}).At({-10, 10}).Size({100, 50}),
         {{{690, 1220}, {790, 1220}, {790, 1270}, {690, 1270}}}},
        {"turned a quarter anticlockwise",
         Layout().Size({200, 100}).Turned(90),
         {{{350, 740}, {350, 540}, {450, 540}, {450, 740}}}},
        {"scaled 2 x 0.5 about its pivot",
         Layout().Scaled({2, 0.5f, 1}),
         {{{300, 615}, {500, 615}, {500, 665}, {300, 665}}}},
        {"scaled about a pivot at its left edge",
         Layout().Pivot({0, 0.5f}).Scaled({2, 2, 1}),
         {{{400, 540}, {600, 540}, {600, 740}, {400, 740}}}},
    };
    for (const Case& c : cases) {
        GameObject& box = Add(canvas, c.what, c.layout);
        Paint(box, Grey(0.5f));
        const auto quads = CommandsOf<DrawTriangles>(Draw());
        // Holds only because the box of the case before was destroyed; a box left behind would add
        // a second quad. The assertion also guards the access to quads[0].
        ASSERT_EQ(quads.size(), 1u) << c.what;
        const auto corners = QuadCorners(quads[0]);
        for (int i = 0; i < 4; ++i) ExpectNear(corners[i], c.corners[i], std::string(c.what) + " corner " + std::to_string(i));
        // The query has to agree with the drawing, corner by corner and in the same order, or code
        // relying on it would see the object elsewhere than it is shown.
        for (int i = 0; i < 4; ++i) ExpectNear(ScreenCorners(box)[i], c.corners[i], std::string(c.what) + " ScreenCorners");
        DestroyImmediate(&box);
    }
}

TEST_F(UiPassTest, NestedTransformsCompose) {
    // A parent 100 right of the centre, doubled and turned a quarter; its child 10 further along
    // the parent's x axis, which now points up the screen.
    GameObject& parent = Add(canvas, "Parent", Layout().At({100, 0}).Turned(90).Scaled({2, 2, 1}));
    GameObject& child = Add(parent, "Child", Layout().At({10, 0}).Size({10, 10}));
    Paint(child, Grey(1));
    // The parent's centre is at (500, 640). The child's offset of 10 is doubled and points up, so
    // its centre is at (500, 620), and its size of 10 doubles to 20: from (490, 610) to (510,
    // 630).
    ExpectNear(ScreenRect(child), {490, 610, 20, 20}, "child");
    const auto quads = CommandsOf<DrawTriangles>(Draw());
    ASSERT_EQ(quads.size(), 1u);
    ExpectNear(QuadCorners(quads[0])[0], {490, 630}, "the child's top-left corner, turned to the bottom-left");
}

TEST_F(UiPassTest, DrawsParentsBeforeChildrenAndSkipsInactiveObjectsAndDisabledGraphics) {
    GameObject& a = Add(canvas, "A");
    Paint(a, Grey(0.1f));
    Paint(Add(a, "A1"), Grey(0.2f));
    GameObject& hidden = Add(a, "Hidden");
    Paint(hidden, Grey(0.8f));
    Paint(Add(hidden, "UnderHidden"), Grey(0.9f));
    // Switching off the parent is enough to drop the child under it, though that child's own
    // active flag is never touched.
    hidden.SetActive(false);
    Paint(Add(a, "A2"), Grey(0.3f));
    Paint(Add(canvas, "B"), Grey(0.4f));
    Paint(Add(canvas, "Disabled"), Grey(0.7f)).SetEnabled(false);

    // Depth first: A's whole subtree, with siblings in creation order, comes before B.
    EXPECT_THAT(Outline(Draw()), ElementsAre("q0.1", "q0.2", "q0.3", "q0.4"));
}

TEST_F(UiPassTest, CanvasesDrawInSortingOrderThenCreationOrder) {
    Paint(Add(canvas, "First"), Grey(0.1f));
    Paint(Add(AddCanvas("Below", -1), "Below"), Grey(0.2f));
    Paint(Add(AddCanvas("Same order, made later"), "Later"), Grey(0.3f));
    GameObject& off = AddCanvas("Off", -5);
    Paint(Add(off, "Off"), Grey(0.9f));
    // Its order of -5 would put it first of all, so a disabled canvas that still drew would show
    // up at the head of the outline.
    off.GetComponent<Canvas>()->SetEnabled(false);
    // A canvas inside another canvas's tree is part of that tree.
    GameObject& nested = Add(canvas, "Nested");
    // Without overrideSorting the 10 has no effect: the nested object is drawn with its parent
    // canvas at order 0, before the canvas made later.
    nested.AddComponent<Canvas>().sortingOrder = 10;
    Paint(nested, Grey(0.4f));

    EXPECT_THAT(Outline(Draw()), ElementsAre("q0.2", "q0.1", "q0.4", "q0.3"));
}

// Popups and pages are placed under a screen's panels but draw above every screen, in their own
// sorting order: a nested canvas that overrides the sorting is a layer of its own.
TEST_F(UiPassTest, ANestedCanvasThatOverridesTheSortingIsALayerOfItsOwn) {
    Paint(Add(canvas, "First"), Grey(0.1f));
    GameObject& faded = Add(canvas, "Faded", AtTopLeft(10, 20, 300, 300));
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Its position adds up through the parents: 10 + 100 from the left and 20 + 100 from the top,
    // the (110, 120) expected below.
    GameObject& layer = Add(faded, "Layer", AtTopLeft(100, 100, 50, 50));
    Canvas& own = layer.AddComponent<Canvas>();
    own.sortingOrder = 5;
    own.overrideSorting = true;
    Paint(layer, Grey(0.2f));
    Paint(Add(layer, "Inside the layer"), Grey(0.3f));
    Paint(Add(canvas, "After"), Grey(0.4f));
    // Orders 10 and 3 lie on either side of the layer's 5, so the outline shows that the layer is
    // sorted among the root canvases and not merely moved to the end.
    Paint(Add(AddCanvas("Above", 10), "Above"), Grey(0.5f));
    Paint(Add(AddCanvas("Between", 3), "Between"), Grey(0.6f));

    const DrawList list = Draw();
    EXPECT_THAT(Outline(list), ElementsAre("q0.1", "q0.4", "q0.6", "q0.2", "q0.3", "q0.5"));
    // Where its parents put it, faded by the group above it.
    const DrawTriangles drawn = CommandsOf<DrawTriangles>(list).at(3);
    // Index 3 is the layer's own quad, "q0.2" in the outline above. Sorting it apart from its tree
    // must not cost it the group's alpha.
    EXPECT_FLOAT_EQ(drawn.vertices[0].color.a, 0.5f);
    float left = 1e9f, top = 1e9f;
    // Taking the smallest x and y over all vertices finds the top-left corner without relying on
    // the order of the vertices.
    for (const DrawVertex& vertex : drawn.vertices) left = std::min(left, vertex.position.x), top = std::min(top, vertex.position.y);
    EXPECT_NEAR(left, 110, 0.01);
    EXPECT_NEAR(top, 120, 0.01);

    // Switched off, its canvas is part of the parent's tree again.
    own.overrideSorting = false;
    // The layer is back in its place in the tree, before "After", and its sortingOrder of 5 no
    // longer counts.
    EXPECT_THAT(Outline(Draw()), ElementsAre("q0.1", "q0.2", "q0.3", "q0.4", "q0.6", "q0.5"));
}

TEST_F(UiPassTest, MasksClipTheirDescendantsAndWhatLiesOutsideIsLeftOut) {
    GameObject& mask = Add(canvas, "Mask", AtTopLeft(100, 100, 200, 300));
    Paint(mask, Grey(0.1f));
    mask.AddComponent<RectMask>();
    // Wider than the mask by 100, yet still drawn: a graphic that is partly inside is kept and the
    // clip cuts it.
    Paint(Add(mask, "Inside", AtTopLeft(0, 0, 300, 50)), Grey(0.2f));
    Paint(Add(mask, "Below the mask", AtTopLeft(0, 400, 100, 50)), Grey(0.9f));
    // Has no graphic of its own, only a mask, so it adds a push and a pop but no quad.
    GameObject& inner = Add(mask, "Inner", AtTopLeft(50, 50, 100, 100));
    inner.AddComponent<RectMask>();
    Paint(Add(inner, "Deep", AtTopLeft(0, 0, 100, 100)), Grey(0.3f));
    Paint(Add(canvas, "After"), Grey(0.4f));

    const DrawList list = Draw();
    // The mask's own graphic comes before its push and so isn't clipped by it. Each push has its
    // pop after the mask's last descendant, which leaves "After" unclipped.
    EXPECT_THAT(Outline(list), ElementsAre("q0.1", "push", "q0.2", "push", "q0.3", "pop", "pop", "q0.4"));
    const auto clips = CommandsOf<DrawPushClip>(list);
    ExpectNear(clips.at(0).rect, {100, 100, 200, 300}, "outer mask");
    ExpectNear(clips.at(1).rect, {150, 150, 100, 100}, "inner mask");
}

TEST_F(UiPassTest, AMaskThatShowsNothingHidesItsTree) {
    // With a width of 0 no point can lie inside, whatever the height.
    GameObject& mask = Add(canvas, "Mask", AtTopLeft(100, 100, 0, 300));
    mask.AddComponent<RectMask>();
    Paint(Add(mask, "Child", AtTopLeft(0, 0, 100, 100)), Grey(0.2f));
    // Empty means that no push and pop are left either, not just that the child is missing.
    EXPECT_TRUE(Draw().Empty());
}

// A masked list: only what meets the mask is drawn, whole subtrees outside it are passed over,
// and a child reaching out of its parent into the mask keeps that parent's tree in.
TEST_F(UiPassTest, MaskedSubtreesAreLeftOutOnlyWhenNoneOfTheirRectanglesMeetsTheMask) {
    GameObject& mask = Add(canvas, "Viewport", AtTopLeft(0, 100, 400, 300));
    mask.AddComponent<RectMask>();
    // y is measured from the mask's top, and the mask is 300 high, so an item shows when some of y
    // to y + 100 lies within 0 to 300. The part's level is 0.05 above its item's, which tells the
    // two apart in the outline.
    const auto item = [&](const char* name, float y, float level) -> GameObject& {
        GameObject& object = Add(mask, name, AtTopLeft(0, y, 400, 100));
        Paint(object, Grey(level));
        Paint(Add(object, "Part", AtTopLeft(10, 10, 50, 50)), Grey(level + 0.05f));
        return object;
    };
    // Covers -50 to 50, and its part -40 to 10, so both meet the mask. The next two cover -300 to
    // -200 and 400 to 500 and drop out together with their parts.
    item("Partly visible", -50, 0.1f);
    item("Above", -300, 0.2f);
    item("Below", 400, 0.3f);
    // Its own rectangle lies below the mask; its child reaches up into it.
    GameObject& parent = Add(mask, "Reaching", AtTopLeft(0, 500, 400, 100));
    Paint(parent, Grey(0.4f));
    // 500 - 300 puts it at 200 to 300, inside the mask. Only the child is drawn: the parent's own
    // quad (0.4) is still left out.
    Paint(Add(parent, "Sticking out", AtTopLeft(0, -300, 100, 100)), Grey(0.45f));
    // Drawn between the list's items: a grandchild, two levels below an item outside the mask.
    GameObject& holder = Add(mask, "Holder", AtTopLeft(0, -500, 400, 100));
    // -500 + 550 puts it at 50 to 100. Neither "Holder" nor "Middle" meets the mask, so a check
    // that looked just one level down would lose it.
    Paint(Add(Add(holder, "Middle", AtTopLeft(0, 0, 10, 10)), "Deep", AtTopLeft(0, 550, 50, 50)), Grey(0.6f));
    // An inactive child reaching in keeps nothing in.
    GameObject& hidden = Add(mask, "Hidden child", AtTopLeft(0, 700, 400, 100));
    Paint(hidden, Grey(0.7f));
    GameObject& hiddenChild = Add(hidden, "Inactive", AtTopLeft(0, -650, 100, 100));
    Paint(hiddenChild, Grey(0.75f));
    // At 700 - 650 = 50 it would meet the mask if it were active.
    hiddenChild.SetActive(false);

    EXPECT_THAT(Outline(Draw()), ElementsAre("push", "q0.1", "q0.15", "q0.45", "q0.6", "pop"));
}

TEST_F(UiPassTest, CanvasGroupAlphasMultiplyIntoTheColours) {
    GameObject& outer = Add(canvas, "Outer");
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Paint(outer, {1, 0, 0, 0.8f});
    GameObject& inner = Add(outer, "Inner");
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Paint(inner, {0, 1, 0, 1});
    GameObject& unaffected = Add(outer, "Disabled group");
    unaffected.AddComponent<CanvasGroup>().SetAlpha(0);
    // The group's alpha of 0 would hide the object; disabled, it doesn't count, and only the outer
    // 0.5 remains.
    unaffected.GetComponent<CanvasGroup>()->SetEnabled(false);
    Paint(unaffected, {0, 0, 1, 1});
    GameObject& invisible = Add(canvas, "Invisible");
    invisible.AddComponent<CanvasGroup>().SetAlpha(0);
    Paint(invisible, {1, 1, 1, 1});

    const auto quads = CommandsOf<DrawTriangles>(Draw());
    // The fourth object has an alpha of 0 and gives no command at all, not a transparent quad.
    ASSERT_EQ(quads.size(), 3u);
    // The colour's own alpha takes part as well: 0.8 x 0.5 = 0.4 here, and 1 x 0.5 x 0.5 = 0.25
    // for the inner one.
    EXPECT_EQ(quads[0].vertices[0].color, (Color{1, 0, 0, 0.4f}));
    EXPECT_EQ(quads[1].vertices[0].color, (Color{0, 1, 0, 0.25f}));
    EXPECT_EQ(quads[2].vertices[0].color, (Color{0, 0, 1, 0.5f}));
}

TEST_F(UiPassTest, FilledImagesDrawTheirShareFromTheLeft) {
    auto texture = std::make_shared<Texture>(200, 100);
    struct Case {
        float fillAmount;
        float width;
    };
    // A quarter of 200 is 50; an amount of 1.5 is held to 1 and gives the full 200, not 300.
    for (Case c : {Case{0.25f, 50}, Case{1.5f, 200}}) {
        GameObject& bar = Add(canvas, "Bar", AtTopLeft(100, 100, 200, 40));
        Image& image = Paint(bar, Grey(1));
        image.type = Image::Type::Filled;
        image.fillAmount = c.fillAmount;
        image.sprite = Sprite{texture, {0, 0, 200, 100}, {0.5f, 0.5f}};
        const auto quads = CommandsOf<DrawTriangles>(Draw());
        ASSERT_EQ(quads.size(), 1u);
        const auto corners = QuadCorners(quads[0]);
        ExpectNear(corners[0], {100, 100}, "fill starts at the left");
        ExpectNear(corners[2], {100 + c.width, 140}, "fill ends at its share");
        // Vertex 2 is the bottom-right corner. The texture is cut off along with the bar, not
        // squeezed into it: a quarter of the bar ends at u = 0.25.
        EXPECT_FLOAT_EQ(quads[0].vertices[2].uv.x, c.width / 200);
        DestroyImmediate(&bar);
    }
    GameObject& empty = Add(canvas, "Empty");
    Image& image = Paint(empty, Grey(1));
    image.type = Image::Type::Filled;
    image.fillAmount = 0;
    // The bars from the loop are destroyed by now, so an empty list speaks for the amount of 0
    // alone.
    EXPECT_TRUE(Draw().Empty());
}

TEST_F(UiPassTest, SpritesAreTintedTexturedQuadsOfTheirPartOfTheTexture) {
    auto texture = std::make_shared<Texture>(100, 200);
    Image& image = Paint(Add(canvas, "Icon"), {1, 0.5f, 0.5f, 1});
    // The lower half of the picture (a sprite's rectangle counts y from the bottom).
    image.sprite = Sprite{texture, {0, 0, 100, 100}, {0.5f, 0.5f}};
    const auto quads = CommandsOf<DrawTriangles>(Draw());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, texture);
    EXPECT_EQ(quads[0].vertices[0].color, (Color{1, 0.5f, 0.5f, 1}));
    // v runs downwards from the picture's top, against the sprite's y: the lower 100 of 200 rows
    // are v from 0.5 to 1.
    ExpectNear(quads[0].vertices[0].uv, {0, 0.5f}, "top-left uv");
    ExpectNear(quads[0].vertices[2].uv, {1, 1}, "bottom-right uv");
}

TEST_F(UiPassTest, ShapesBecomeShapeCommandsUprightOrTurnedAndTrianglesWhenSlanted) {
    Image& rounded = Paint(Add(canvas, "Rounded", AtTopLeft(100, 100, 200, 100)), Grey(0.1f));
    rounded.shape = Image::Shape::RoundedRectangle;
    rounded.cornerRadius = 20;
    Image& pill = Paint(Add(canvas, "Pill", AtTopLeft(100, 300, 200, 60)), Grey(0.2f));
    pill.shape = Image::Shape::RoundedRectangle;
    pill.cornerRadius = 500;
    Image& circle = Paint(Add(canvas, "Circle", AtTopLeft(400, 100, 200, 100)), Grey(0.3f));
    circle.shape = Image::Shape::Circle;
    Image& doubled = Paint(Add(canvas, "Doubled", Layout().Size({50, 50}).Scaled({2, 2, 1})), Grey(0.4f));
    doubled.shape = Image::Shape::RoundedRectangle;
    doubled.cornerRadius = 10;
    Image& turned = Paint(Add(canvas, "Turned", Layout().Turned(45)), Grey(0.5f));
    turned.shape = Image::Shape::RoundedRectangle;
    turned.cornerRadius = 10;
    // Turned inside a parent stretched sideways: its corners are no longer right angles.
    GameObject& stretched = Add(canvas, "Stretched", Layout().Size({100, 100}).Scaled({2, 1, 1}));
    // A DrawShape carries an upright rectangle, one radius and an angle, which can't express a
    // slanted outline, so this one has to become triangles.
    Image& slanted = Paint(Add(stretched, "Slanted", Layout().Turned(45)), Grey(0.6f));
    slanted.shape = Image::Shape::RoundedRectangle;
    slanted.cornerRadius = 10;

    const DrawList list = Draw();
    EXPECT_THAT(Outline(list), ElementsAre("s0.1", "s0.2", "s0.3", "s0.4", "s0.5", "q0.6"));
    const auto shapes = CommandsOf<DrawShape>(list);
    ExpectNear(shapes[0].rect, {100, 100, 200, 100}, "rounded");
    EXPECT_FLOAT_EQ(shapes[0].radius, 20);
    // The pill is 60 high, so its radius of 500 is cut to 30.
    EXPECT_FLOAT_EQ(shapes[1].radius, 30) << "a radius beyond half the shorter side makes a capsule";
    // The diameter is the shorter side, 100, which leaves 50 free on the left and right of the 200
    // wide rectangle: x = 400 + 50.
    ExpectNear(shapes[2].rect, {450, 100, 100, 100}, "the circle is centred in its rectangle");
    EXPECT_FLOAT_EQ(shapes[2].radius, 50);
    ExpectNear(shapes[3].rect, {350, 590, 100, 100}, "doubled");
    EXPECT_FLOAT_EQ(shapes[3].radius, 20) << "the radius scales with the object";
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shapes[i].angle, 0) << "upright";
    ExpectNear(shapes[4].rect, {350, 590, 100, 100}, "turned: upright about its centre");
    EXPECT_FLOAT_EQ(shapes[4].radius, 10);
    // Layout angles count anticlockwise with y upwards; on the screen, where y points down, the
    // same turn has a negative sign.
    EXPECT_NEAR(shapes[4].angle, -std::numbers::pi_v<float> / 4, 1e-5f) << "anticlockwise on the screen";

    // The slanted one: triangles inside its stretched diamond, reaching close to its corners' arcs.
    const auto triangles = CommandsOf<DrawTriangles>(list).at(0);
    ASSERT_FALSE(triangles.vertices.empty());
    // Three vertices make a triangle, so a remainder would mean an incomplete one.
    EXPECT_EQ(triangles.vertices.size() % 3, 0u);
    float farthest = 0;
    for (const DrawVertex& vertex : triangles.vertices) {
        // Halving x undoes the parent's stretch. What is left is a square of side 100 standing on
        // its corner, whose straight edges all have |x| + |y| = 50 x √2, about 70.711, just under
        // the limit below.
        const float distance = std::abs(vertex.position.x - 400) / 2 + std::abs(vertex.position.y - 640);
        EXPECT_LE(distance, 70.72f);
        farthest = std::max(farthest, distance);
    }
    // The limit above would also hold for a shape that came out far too small; this makes sure it
    // reaches outwards.
    EXPECT_GT(farthest, 60.0f);
}

TEST_F(UiPassTest, RawImagesShowTheirTexturePartAndTextsTheirLayout) {
    auto camera = std::make_shared<Texture>(64, 48);
    RawImage& raw = Add(canvas, "Camera", AtTopLeft(0, 0, 160, 120)).AddComponent<RawImage>();
    raw.texture = camera;
    // A negative height reads the texture backwards: v starts at 1 and ends at 1 - 1 = 0.
    raw.uvRect = {0, 1, 1, -1};
    RawImage& plain = Add(canvas, "Plain", AtTopLeft(0, 200, 10, 10)).AddComponent<RawImage>();
    plain.color = {0, 0, 1, 1};
    Text& text = Add(canvas, "Label", Layout().Size({300, 80}).Scaled({1.5f, 1.5f, 1})).AddComponent<Text>();
    text.text = "리소스를 업데이트 중입니다.";
    text.fontSize = 30;
    text.alignment = TextAnchor::MiddleCenter;
    text.wrap = false;
    text.bold = true;
    text.color = {0.2f, 0.2f, 0.2f, 1};
    // Without any text it gives no command, which is why a single DrawText is expected below.
    Add(canvas, "Empty text").AddComponent<Text>();

    const DrawList list = Draw();
    const auto quads = CommandsOf<DrawTriangles>(list);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, camera);
    ExpectNear(quads[0].vertices[0].uv, {0, 1}, "a flipped picture starts at the bottom");
    ExpectNear(quads[0].vertices[2].uv, {1, 0}, "and ends at the top");
    EXPECT_EQ(quads[1].texture, nullptr);
    EXPECT_EQ(quads[1].vertices[0].color, (Color{0, 0, 1, 1}));

    const auto texts = CommandsOf<DrawText>(list);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "리소스를 업데이트 중입니다.");
    // The scale of 1.5 goes into the rectangle and the font size alike: 300 x 80 becomes 450 x 120
    // about the centre (400, 640), and the size 30 becomes 45.
    ExpectNear(texts[0].rect, {175, 580, 450, 120}, "the label's rectangle");
    EXPECT_FLOAT_EQ(texts[0].fontSize, 45);
    EXPECT_EQ(texts[0].alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(texts[0].wrap);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_EQ(texts[0].color, (Color{0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(UiPassTest, GraphicsOffTheScreenOrOfNoSizeAreLeftOut) {
    Paint(Add(canvas, "Above the screen", AtTopLeft(0, -200, 100, 100)), Grey(0.1f));
    Paint(Add(canvas, "No width", AtTopLeft(0, 0, 0, 100)), Grey(0.2f));
    // Covers x from -50 to 50, so part of it is on the screen and the quad stays.
    Paint(Add(canvas, "Half on", AtTopLeft(-50, 0, 100, 100)), Grey(0.3f));
    EXPECT_THAT(Outline(Draw()), ElementsAre("q0.3"));
}

TEST_F(UiPassTest, NothingIsDrawnWithoutACanvas) {
    // The fixture makes this canvas for each test. Its reference must not be used again in this
    // test once the object is destroyed.
    DestroyImmediate(&canvas);
    GameObject& loose = GameObject::Create("Loose", TransformKind::Rect);
    Paint(loose, Grey(1));
    // The object is active and has an enabled Image, so the missing canvas above it is the only
    // thing that keeps it from being drawn.
    EXPECT_TRUE(Draw().Empty());
}

}  // namespace
}  // namespace engine::test
