/*
 * Tests text measuring and the automatic layout of UI objects: groups that place children in a
 * column or row, and fitters that size an object to its content. The tests build small trees on
 * the fixture's canvas, step a frame so that layout runs, then compare rectangles with sums
 * written out from padding, spacing and item sizes. Later tests combine the parts, with a
 * scrolling list, a label that wraps and groups inside groups, and the last one sets the fields by
 * name through the type registry.
 */
#include "UiTest.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/TextMeasure.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

TEST(TextMeasure, LongTextsWrapIntoMoreLinesAndNarrowerRoom) {
    const std::string sentence = "달보와 친구들이 전화를 걸어요. 긴 문장은 상자의 너비에 맞춰 줄을 바꿉니다.";
    const Vector2 oneLine = MeasureText(sentence, 28, false, std::nullopt);
    const Vector2 wrapped = MeasureText(sentence, 28, false, 300.0f);
    // A short text serves as the yardstick: its height is that of one line and its width is used
    // below to force a wrap.
    const Vector2 line = MeasureText("달보", 28, false, std::nullopt);
    EXPECT_GT(oneLine.x, 300);
    EXPECT_NEAR(oneLine.y, line.y, 0.5f) << "one line is one line high";
    EXPECT_LE(wrapped.x, 300);
    EXPECT_GE(wrapped.y, 3 * line.y) << "at least three lines";
    // One pixel more than the width of one word leaves no room for a second, so the space wraps
    // and both texts come out two lines high.
    EXPECT_NEAR(MeasureText("달보\n달보", 28, false, std::nullopt).y, MeasureText("달보 달보", 28, false, line.x + 1).y, 0.5f)
        << "a line break counts like a wrap";
    EXPECT_GT(MeasureText("달보", 56, false, std::nullopt).x, 1.8f * line.x) << "twice the size, about twice as wide";
    EXPECT_GE(MeasureText("달보", 28, true, std::nullopt).x, line.x) << "bold is no narrower";
    // Empty text has no size at all, not the height of one line, even when a width is given.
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
        // The size given here lasts only on axes the parent group does not control; on the others
        // the group replaces it.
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
    // Padding is left, right, top, bottom, so {10, 30, 20, 40} leaves 360 of the 400 across for
    // items 200 wide. From the content's left edge at 100: left is 100 + 10 = 110, centre adds
    // half of the spare 160 for 190, and right is 500 - 30 - 200 = 270.
    for (const Case c : {Case{TextAnchor::UpperLeft, 110}, Case{TextAnchor::UpperCenter, 190}, Case{TextAnchor::UpperRight, 270}}) {
        GameObject& content = Column({10, 30, 20, 40}, 5, c.alignment);
        for (int i = 0; i < 3; ++i) Item(content, i, {200, 100});
        Item(content, 9, {200, 100}).SetActive(false);  // hidden children take no room
        Step(kFrame);
        // An item and its gap take 105, so the tops are at 20, 125 and 230.
        for (int i = 0; i < 3; ++i)
            ExpectNear(ScreenRect(*content.FindChild("Item" + std::to_string(i))), {c.x, 20 + 105.0f * static_cast<float>(i), 200, 100},
                       "item " + std::to_string(i));
        // 240 by 370. If the hidden fourth item counted, the height would be 105 more.
        ExpectNear(content.GetComponent<VerticalLayoutGroup>()->ContentSize(), Vector2{200 + 40, 3 * 100 + 2 * 5 + 60}, "content");
        // The next round adds another "Content" at the same place, so this one is removed and a
        // frame stepped before it.
        Destroy(&content);
        Step(kFrame);
    }
}

TEST_F(LayoutTest, AFittedListGrowsWithItsItemsAndScrollsExactlyToItsEnd) {
    GameObject& view = Add(canvas, "Scroll", AtTopLeft(100, 100, 400, 500));
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // Without inertia no leftover movement can shift the content after its position is set, so the
    // end position can be compared closely.
    scroll.inertia = false;
    GameObject& viewport = Add(view, "Viewport", Stretched());
    viewport.AddComponent<RectMask>();
    // The anchors stretch the content across the viewport's top edge, so a width of 0 means "as
    // wide as the viewport", here 400. The height of 0 is replaced by the fitter, and with the
    // pivot at the top the content grows downwards.
    GameObject& content = Add(viewport, "Content", Layout().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}));
    VerticalLayoutGroup& group = content.AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 12, 24};
    group.spacing = 10;
    // Widens the 50-wide items to the full 400, as the check on Item0 expects.
    group.childControlWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = content.GetRectTransform();
    scroll.viewport = viewport.GetRectTransform();
    for (int i = 0; i < 3; ++i) Item(content, i, {50, 120});
    Step(kFrame);
    // 416, which is less than the viewport's 500, so at this point the list has nothing to scroll.
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, 12 + 3 * 120 + 2 * 10 + 24, 1e-3f);
    ExpectNear(ScreenRect(*content.FindChild("Item0")), {100, 112, 400, 120}, "items take the width inside");

    // Items added at run time: the content grows in the same frame, before the view clamps.
    for (int i = 3; i < 20; ++i) Item(content, i, {50, 120});
    Step(kFrame);
    // 12 + 2400 + 190 + 24 = 2626, so 2126 of it lies outside the 500-high viewport.
    const float height = 12 + 20 * 120 + 19 * 10 + 24;
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, height, 1e-3f);
    // A vertical position of 0 is the end of the list, as the check on the last item shows.
    scroll.SetNormalizedPosition({0, 0});
    Step(kFrame);
    // The last item ends the bottom padding above the viewport's bottom edge (600 on the screen).
    const Rect last = ScreenRect(*content.FindChild("Item19"));
    // The viewport starts at 100 and is 500 high. An end worked out from the old height of 416
    // would leave the new items out of reach.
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
    // Replaces the 800 the row was created with by the width its items need. That leaves no spare
    // room across, so the centred alignment does not move the items sideways.
    row.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Item(row, i, {96, 40});
    Step(kFrame);
    // 20 + 384 + 24 = 428; the right padding is 0.
    EXPECT_NEAR(row.GetRectTransform()->GetRect().width, 20 + 4 * 96 + 3 * 8, 1e-3f);
    // The first item and its gap take 96 + 8 = 104 after the left padding. The height is the row's
    // 200 less 10 above and below, in place of the item's own 40.
    ExpectNear(ScreenRect(*row.FindChild("Item1")), {20 + 104, 10, 96, 180}, "the second item, full height inside");
}

TEST_F(LayoutTest, ALabelSizesItselfToItsTextAndItsListFollows) {
    GameObject& content = Column({0, 0, 0, 0}, 0);
    content.GetComponent<VerticalLayoutGroup>()->childControlWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Neither 10 survives: the column sets the width and the label's own fitter sets the height.
    GameObject& label = Add(content, "Label", Layout().Size({10, 10}));
    Text& text = label.AddComponent<Text>();
    text.text = "짧은 글";
    label.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step(kFrame);
    const float short_ = label.GetRectTransform()->GetRect().height;
    // The height of wrapped text depends on its width, so this holds only if the group's 400 is
    // applied before the fitter measures. Measured at the label's first width of 10, the text
    // would come out taller.
    EXPECT_NEAR(short_, text.PreferredHeight(400), 1e-3f);
    EXPECT_NEAR(label.GetRectTransform()->GetRect().width, 400, 1e-3f) << "the group gave it the column's width";

    text.text = "달보와 친구들이 전화를 걸어요. 긴 문장은 상자의 너비에 맞춰 줄을 바꿉니다. 아주 긴 글은 여러 줄이 됩니다.";
    Step(kFrame);
    const float long_ = label.GetRectTransform()->GetRect().height;
    EXPECT_GT(long_, 2 * short_);
    // With no padding, no spacing and one child, the column is exactly as high as the label. Both
    // change within the one frame stepped after the new text is set.
    EXPECT_NEAR(content.GetRectTransform()->GetRect().height, long_, 1e-3f);
}

TEST_F(LayoutTest, AMinSizeFitTakesTheLeastRoomTheChildrenNeed) {
    using Fit = ContentSizeFitter::FitMode;
    enum class Kind { Box, Text, Row };  // a row: a horizontal group sizing a text and a 60 x 60 box
    struct Child {
        Kind kind;
        Vector2 size;
    };
    struct Case {
        // Used for the trace, so a failure inside the loop names its case.
        const char* name;
        bool vertical, controlWidth, controlHeight;
        Fit fit;
        std::vector<Child> children;
        Vector2 expected;  // padding {10, 20, 5, 15}, spacing 8
    };
    // Padding adds 30 across and 20 down. Along the group's direction the children and gaps add
    // up, across it the largest child counts: two boxes in a column give 200 + 30 by 100 + 8 + 50
    // + 20. A text on a controlled axis may shrink to 0, yet its gap of 8 still counts. In the
    // nested case the row keeps its width of 500, which the column does not control, while its
    // height of 10 gives way to the 60 of its tallest child.
    const Case cases[] = {
        {"boxes the group does not size keep theirs", true, false, false, Fit::MinSize,
         {{Kind::Box, {200, 100}}, {Kind::Box, {150, 50}}}, {200 + 30, 100 + 8 + 50 + 20}},
        {"and so does the preferred size", true, false, false, Fit::PreferredSize,
         {{Kind::Box, {200, 100}}, {Kind::Box, {150, 50}}}, {200 + 30, 100 + 8 + 50 + 20}},
        {"a text the column sizes needs no height", true, false, true, Fit::MinSize,
         {{Kind::Box, {200, 100}}, {Kind::Text, {300, 10}}}, {300 + 30, 100 + 8 + 0 + 20}},
        {"a text the row sizes needs no width", false, true, false, Fit::MinSize,
         {{Kind::Text, {300, 10}}, {Kind::Box, {60, 60}}}, {0 + 8 + 60 + 30, 60 + 20}},
        {"a nested group needs its children's minimum", true, false, true, Fit::MinSize,
         {{Kind::Row, {500, 10}}, {Kind::Box, {100, 40}}}, {500 + 30, 60 + 8 + 40 + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Add(canvas, "Group", AtTopLeft(0, 0, 10, 10));
        // The cast gives both branches the type LayoutGroup&, so that one reference can stand for
        // either kind of group.
        LayoutGroup& group = c.vertical ? static_cast<LayoutGroup&>(object.AddComponent<VerticalLayoutGroup>())
                                        : object.AddComponent<HorizontalLayoutGroup>();
        group.padding = {10, 20, 5, 15};
        group.spacing = 8;
        group.childControlWidth = c.controlWidth;
        group.childControlHeight = c.controlHeight;
        ContentSizeFitter& fitter = object.AddComponent<ContentSizeFitter>();
        // The same fit is used on both axes, so a case checks the sum along the group and the
        // maximum across it together.
        fitter.horizontalFit = fitter.verticalFit = c.fit;
        const auto text = [](GameObject& parent, Vector2 size) {
            Add(parent, "Text", Layout().Size(size)).AddComponent<Text>().text = "달보와 친구들이 전화를 걸어요.";
        };
        // The counter gives boxes distinct names by their place among the children.
        for (int i = 0; const Child& child : c.children) {
            if (child.kind == Kind::Box) Item(object, i, child.size);
            if (child.kind == Kind::Text) text(object, child.size);
            if (child.kind == Kind::Row) {
                GameObject& row = Add(object, "Row", Layout().Size(child.size));
                auto& rowGroup = row.AddComponent<HorizontalLayoutGroup>();
                rowGroup.spacing = 8;
                // Lets the row shrink its text to no width. Its height stays uncontrolled, so the
                // row needs the 60 of its box, not the 10 of the text.
                rowGroup.childControlWidth = true;
                text(row, {300, 10});
                Item(row, 0, {60, 60});
            }
            ++i;
        }
        Step(kFrame);
        ExpectNear(object.GetRectTransform()->GetRect().Size(), c.expected, "the fitted size");
        // Expected to match for the PreferredSize case too, because boxes the group does not size
        // have the same minimum and preferred size.
        ExpectNear(MinSize(object), c.expected, "the minimum it reports");
        Destroy(&object);
        Step(kFrame);
    }
}

TEST_F(LayoutTest, TemplatesSetTheLayoutFields) {
    GameObject& object = Add(canvas, "List");
    auto& group = object.AddComponent<VerticalLayoutGroup>();
    auto& fitter = object.AddComponent<ContentSizeFitter>();
    const TypeRegistry& types = TypeRegistry::Global();
    std::string error;
    // The four numbers go into RectOffset in the same order, left, right, top, bottom, which is
    // why the check below compares with {1, 2, 3, 4}.
    ASSERT_TRUE(types.Find("VerticalLayoutGroup")->SetField(group, "padding", FieldValue(Vector4{1, 2, 3, 4}), error)) << error;
    ASSERT_TRUE(types.Find("VerticalLayoutGroup")->SetField(group, "spacing", FieldValue(12.0f), error)) << error;
    // The enum field is set by its number, and 2 must arrive as PreferredSize.
    ASSERT_TRUE(types.Find("ContentSizeFitter")->SetField(fitter, "verticalFit", FieldValue(2), error)) << error;
    EXPECT_EQ(group.padding, (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(group.spacing, 12);
    EXPECT_EQ(fitter.verticalFit, ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_NE(types.Find("HorizontalLayoutGroup"), nullptr);
}

}  // namespace
}  // namespace engine::test
