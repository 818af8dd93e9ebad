#include "UiTest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <string>

namespace engine::test {
namespace {

TEST(TextMeasure, LongTextsWrapIntoMoreLinesAndNarrowerRoom) {
    const std::string sentence = "달보와 친구들이 전화를 걸어요. 긴 문장은 상자의 너비에 맞춰 줄을 바꿉니다.";
    const Vector2 oneLine = MeasureText(sentence, 28, false, std::nullopt);
    const Vector2 wrapped = MeasureText(sentence, 28, false, 300.0f);
    const Vector2 line = MeasureText("달보", 28, false, std::nullopt);
    EXPECT_GT(oneLine.x, 300);
    EXPECT_NEAR(oneLine.y, line.y, 0.5f) << "one line is one line high";
    EXPECT_LE(wrapped.x, 300);
    EXPECT_GE(wrapped.y, 3 * line.y) << "at least three lines";
    EXPECT_NEAR(MeasureText("달보\n달보", 28, false, std::nullopt).y, MeasureText("달보 달보", 28, false, line.x + 1).y, 0.5f)
        << "a line break counts like a wrap";
    EXPECT_GT(MeasureText("달보", 56, false, std::nullopt).x, 1.8f * line.x) << "twice the size, about twice as wide";
    EXPECT_GE(MeasureText("달보", 28, true, std::nullopt).x, line.x) << "bold is no narrower";
    EXPECT_EQ(MeasureText("", 28, false, 100.0f), (Vector2{0, 0}));
}

class LayoutTest : public UiTest {
protected:
    // A 400-wide content (its top edge at the canvas's top) with a vertical group.
    GameObject& Column(RectOffset padding, float spacing, TextAnchor alignment = TextAnchor::UpperLeft) {
        GameObject& content = Add(canvas, "Content", AtTopLeft(100, 0, 400, 1000));
        VerticalLayoutGroup& group = content.AddComponent<VerticalLayoutGroup>();
        group.padding = padding;
        group.spacing = spacing;
        group.childAlignment = alignment;
        return content;
    }
    static GameObject& Item(GameObject& parent, int index, Vector2 size) {
        GameObject& item = Add(parent, "Item" + std::to_string(index), Layout().Size(size));
        Paint(item, {1, 1, 1, 1});
        return item;
    }
};

TEST_F(LayoutTest, AVerticalGroupStacksItsActiveChildrenInsideThePaddingWithAlignment) {
    struct Case {
        TextAnchor alignment;
        float x;  // of the 200-wide items, on the screen
    };
    for (const Case c : {Case{TextAnchor::UpperLeft, 110}, Case{TextAnchor::UpperCenter, 190}, Case{TextAnchor::UpperRight, 270}}) {
        GameObject& content = Column({10, 30, 20, 40}, 5, c.alignment);
        for (int i = 0; i < 3; ++i) Item(content, i, {200, 100});
        Item(content, 9, {200, 100}).SetActive(false);  // hidden children take no room
        Step(kFrame);
        for (int i = 0; i < 3; ++i)
            ExpectNear(ScreenRect(*content.FindChild("Item" + std::to_string(i))), {c.x, 20 + 105.0f * static_cast<float>(i), 200, 100},
                       "item " + std::to_string(i));
        ExpectNear(content.GetComponent<VerticalLayoutGroup>()->ContentSize(), Vector2{200 + 40, 3 * 100 + 2 * 5 + 60}, "content");
        Destroy(&content);
        Step(kFrame);
    }
}

TEST_F(LayoutTest, AFittedListGrowsWithItsItemsAndScrollsExactlyToItsEnd) {
    GameObject& view = Add(canvas, "Scroll", AtTopLeft(100, 100, 400, 500));
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.inertia = false;
    GameObject& viewport = Add(view, "Viewport", Stretched());
    viewport.AddComponent<RectMask>();
    GameObject& content = Add(viewport, "Content", Layout().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}));
    VerticalLayoutGroup& group = content.AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 12, 24};
    group.spacing = 10;
    group.childControlWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = content.GetRectTransform();
    scroll.viewport = viewport.GetRectTransform();
    for (int i = 0; i < 3; ++i) Item(content, i, {50, 120});
    Step(kFrame);
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, 12 + 3 * 120 + 2 * 10 + 24, 1e-3f);
    ExpectNear(ScreenRect(*content.FindChild("Item0")), {100, 112, 400, 120}, "items take the width inside");

    // Items added at run time: the content grows in the same frame, before the view clamps.
    for (int i = 3; i < 20; ++i) Item(content, i, {50, 120});
    Step(kFrame);
    const float height = 12 + 20 * 120 + 19 * 10 + 24;
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, height, 1e-3f);
    scroll.SetNormalizedPosition({0, 0});
    Step(kFrame);
    // The last item ends the bottom padding above the viewport's bottom edge (600 on the screen).
    const Rect last = ScreenRect(*content.FindChild("Item19"));
    EXPECT_NEAR(last.y + last.height, 600 - 24, 1e-2f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4f);
}

TEST_F(LayoutTest, AHorizontalGroupSizesItsChildrenWhereItControlsThem) {
    GameObject& row = Add(canvas, "Row", AtTopLeft(0, 0, 800, 200));
    HorizontalLayoutGroup& group = row.AddComponent<HorizontalLayoutGroup>();
    group.padding = {20, 0, 10, 10};
    group.spacing = 8;
    group.childControlHeight = true;
    group.childAlignment = TextAnchor::MiddleCenter;
    row.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Item(row, i, {96, 40});
    Step(kFrame);
    EXPECT_NEAR(row.GetRectTransform()->GetRect().width, 20 + 4 * 96 + 3 * 8, 1e-3f);
    ExpectNear(ScreenRect(*row.FindChild("Item1")), {20 + 104, 10, 96, 180}, "the second item, full height inside");
}

TEST_F(LayoutTest, ALabelSizesItselfToItsTextAndItsListFollows) {
    GameObject& content = Column({0, 0, 0, 0}, 0);
    content.GetComponent<VerticalLayoutGroup>()->childControlWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject& label = Add(content, "Label", Layout().Size({10, 10}));
    Text& text = label.AddComponent<Text>();
    text.text = "짧은 글";
    label.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step(kFrame);
    const float short_ = label.GetRectTransform()->GetRect().height;
    EXPECT_NEAR(short_, text.PreferredHeight(400), 1e-3f);
    EXPECT_NEAR(label.GetRectTransform()->GetRect().width, 400, 1e-3f) << "the group gave it the column's width";

    text.text = "달보와 친구들이 전화를 걸어요. 긴 문장은 상자의 너비에 맞춰 줄을 바꿉니다. 아주 긴 글은 여러 줄이 됩니다.";
    Step(kFrame);
    const float long_ = label.GetRectTransform()->GetRect().height;
    EXPECT_GT(long_, 2 * short_);
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, long_, 1e-3f);
}

TEST_F(LayoutTest, TemplatesSetTheLayoutFields) {
    GameObject& object = Add(canvas, "List");
    auto& group = object.AddComponent<VerticalLayoutGroup>();
    auto& fitter = object.AddComponent<ContentSizeFitter>();
    const TypeRegistry& types = TypeRegistry::Global();
    std::string error;
    ASSERT_TRUE(types.Find("VerticalLayoutGroup")->SetField(group, "padding", FieldValue(Vector4{1, 2, 3, 4}), error)) << error;
    ASSERT_TRUE(types.Find("VerticalLayoutGroup")->SetField(group, "spacing", FieldValue(12.0f), error)) << error;
    ASSERT_TRUE(types.Find("ContentSizeFitter")->SetField(fitter, "verticalFit", FieldValue(2), error)) << error;
    EXPECT_EQ(group.padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(group.spacing, 12);
    EXPECT_EQ(fitter.verticalFit, ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_NE(types.Find("HorizontalLayoutGroup"), nullptr);
}

}  // namespace
}  // namespace engine::test
