/*
 * Loads the UI/Gallery template and checks it as a whole: the draw commands it yields, the picture
 * they make and how its controls answer to taps and drags. SetUp swaps the base fixture's canvas
 * for the gallery and steps one frame, and the tests then reach objects by path through At. Log
 * lines are captured from the start, so errors raised while loading count too.
 */
#include "support/ReferenceImage.h"
#include "../templates/TemplateTestTypes.h"
#include "UiTest.h"
#include "engine/assets/ResourcesFolder.h"
#include "engine/core/Log.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

#include <set>
#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::Contains;

// The gallery of every control and shape, as the desktop host draws it.
class GalleryTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture's own canvas would be drawn along with the gallery; once it is
        // destroyed, tests here must not use it.
        DestroyImmediate(&canvas);
        SetBuiltinResourcesFolder(ResourcesFolder());
        auto made = library.Instantiate("UI/Gallery");
        // Throwing fails the test in SetUp, so no test body runs with a null gallery.
        if (!made) throw std::runtime_error(made.Error());
        gallery = made.Value();
        Step(kFrame);
    }

    // Throws with the missing path in the message, so callers can use the result without a null
    // check.
    GameObject& At(const char* path) const {
        GameObject* object = gallery->FindChild(path);
        if (!object) throw std::runtime_error(std::string("no ") + path);
        return *object;
    }

    // Members are built in the order they are declared, so the capture exists before the library
    // and before SetUp loads anything.
    LogCapture logs;
    Templates library{ResourcesFolder()};
    GameObject* gallery = nullptr;
};

TEST_F(GalleryTest, DrawsEveryKindOfGraphicWithoutErrors) {
    const DrawList list = Draw();
    for (const LogLine& line : logs.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    std::vector<std::string> texts;
    for (const DrawText& text : CommandsOf<DrawText>(list)) texts.push_back(text.text);
    EXPECT_THAT(texts, Contains("리소스를 업데이트 중입니다."));
    EXPECT_THAT(texts, Contains("1 페이지"));
    EXPECT_THAT(texts, Contains("항목 1"));

    std::set<std::string> textures;
    // Stays 0 if no half-transparent triangles are drawn, which then fails the comparison with 0.9
    // below. Comparing the alpha with 0.5 exactly works because a float holds 0.5 without
    // rounding.
    float halfAlpha = 0;
    for (const DrawTriangles& triangles : CommandsOf<DrawTriangles>(list)) {
        // Untextured triangles have no texture to name. The set keeps distinct names, so a texture
        // used by several commands counts once.
        if (triangles.texture) textures.insert(triangles.texture->Name());
        if (triangles.vertices[0].color.a == 0.5f) halfAlpha = triangles.vertices[0].color.b;
    }
    EXPECT_EQ(textures.size(), 2u) << "the sprite and the raw image's picture";
    EXPECT_FLOAT_EQ(halfAlpha, 0.9f) << "the half-transparent blue";
    EXPECT_GE(CommandsOf<DrawShape>(list).size(), 10u) << "rounded rectangles and circles";
    EXPECT_EQ(CommandsOf<DrawPushClip>(list).size(), 2u) << "the scroll view's and the paged view's viewports";
    EXPECT_EQ(CommandsOf<DrawPopClip>(list).size(), 2u);

    // Of the paged view only its first page shows; of the list only the items in view.
    EXPECT_THAT(texts, ::testing::Not(Contains("2 페이지")));
    // Contains compares whole strings, so the visible item 1 is not mistaken for item 10.
    EXPECT_THAT(texts, ::testing::Not(Contains("항목 10")));
}

// As the desktop host shows it: the UI pass drawn at the reference size, against
// tests/data/render/ui-gallery.png.
TEST_F(GalleryTest, MatchesItsReferenceImage) {
    PixelCanvas picture(800, 1280);
    Renderer renderer;
    renderer.Draw(Draw(), picture);
    test::ExpectMatchesReferenceImage(picture.ToScreenshot(), "ui-gallery.png");
}

TEST_F(GalleryTest, ItsControlsWork) {
    // One tap is checked from both sides: Second turns on and First must be off, as for toggles of
    // which one is chosen at a time.
    Tap(engine.GetInputFeed(), At("Toggles/Second"));
    Step(kFrame);
    EXPECT_TRUE(At("Toggles/Second").GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(At("Toggles/First").GetComponent<Toggle>()->IsOn());

    const Rect list = ScreenRect(At("ScrollView"));
    // The pointer moves 400 pixels up, which pulls the content up with it and makes its anchored y
    // positive.
    Drag({list.x + 150, list.y + 500}, {list.x + 150, list.y + 100});
    EXPECT_GT(At("ScrollView/Viewport/Content").GetRectTransform()->AnchoredPosition().y, 0);

    const Rect pages = ScreenRect(At("PagedView"));
    Drag({pages.x + 300, pages.y + 300}, {pages.x + 20, pages.y + 300}, 8);
    // The page is already 2 straight after the drag of 280 pixels to the left; the 30 frames that
    // follow give the content time to come to rest before its rectangle is compared.
    EXPECT_EQ(At("PagedView").GetComponent<PagedView>()->CurrentPage(), 2);
    Steps(30, kFrame);
    ExpectNear(ScreenRect(At("PagedView/Viewport/Content/Page2")), {430, 660, 320, 560}, "page 2 in the viewport");
    EXPECT_THAT(logs.Lines(), ::testing::Each(::testing::Field(&LogLine::level, ::testing::Ne(LogLevel::Error))));
}

}  // namespace
}  // namespace engine::test
