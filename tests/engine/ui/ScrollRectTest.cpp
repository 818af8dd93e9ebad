/*
 * Drags, taps and positions a vertical list inside a scroll view and reads back how far its
 * content has moved. The content is 1000 high in a viewport of 400, so its offset runs from 0 at
 * the top to 600 at the bottom, and the expected numbers follow from that. Inertia is off unless a
 * test turns it on, which makes the position after a drag exact. Button clicks and drag calls
 * share the fixture's log, so a test can also tell who took a gesture.
 */
#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragPassThrough.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiQueries.h"

#include <string>

namespace engine::test {
namespace {

class ScrollRectTest : public UiTest {
protected:
    // A 400 x 400 scroll view at (100, 100) over a list of ten 100-high buttons.
    void SetUp() override {
        GameObject& view = Add(canvas, "Scroll", AtTopLeft(100, 100, 400, 400));
        Paint(view, {1, 1, 1, 1});
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& viewport = Add(view, "Viewport", Stretched());
        viewport.AddComponent<RectMask>();
        // Anchored to the viewport's top edge with its pivot there too, so an offset of 0 shows
        // the first item and a positive y moves the list up.
        GameObject& list = Add(viewport, "Content", Layout().Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 1000}));
        for (int i = 0; i < 10; ++i) {
            GameObject& item = Add(list, "Item" + std::to_string(i), AtTopLeft(0, 100.0f * static_cast<float>(i), 400, 100));
            Paint(item, {1, 1, 1, 1});
            // The index is captured by value because each listener outlives its turn of the loop.
            item.AddComponent<Button>().onClick.AddListener([this, i] { log.push_back("click " + std::to_string(i)); });
        }
        scroll->content = list.GetRectTransform();
        scroll->viewport = viewport.GetRectTransform();
        scroll->horizontal = false;
        scroll->inertia = false;
        content = list.GetRectTransform();
        // One frame runs before the test body, so the scroll view has been updated once with its
        // content and viewport set.
        Step(kFrame);
    }

    // Grows as the list moves up, while screen y grows downwards: a finger going from 450 to 250
    // raises this value.
    float Scrolled() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerFromWhereTheDragBegan) {
    // The drag begins 50 pixels up, then follows the finger another 150.
    Drag({300, 450}, {300, 250});
    EXPECT_FLOAT_EQ(Scrolled(), 150);
    // Item 2 starts at 100 + 200 = 300 on the screen and ends 150 higher.
    ExpectNear(ScreenRect(*content->GetGameObject().FindChild("Item2")), {100, 150, 400, 100}, "item 2 moved up");
    EXPECT_TRUE(log.empty()) << "the drag began on an item's button and is no click";
}

TEST_F(ScrollRectTest, TheContentStaysClampedToTheViewport) {
    // Each drag moves the list 270: 360 less the 90 before the drag began.
    for (int i = 0; i < 3; ++i) Drag({300, 480}, {300, 120});
    EXPECT_FLOAT_EQ(Scrolled(), 600) << "the bottom of the list at the bottom of the view";
    // The normalized y runs the other way from the offset: 0 is the bottom of the list and 1 its
    // top.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);
    for (int i = 0; i < 3; ++i) Drag({300, 120}, {300, 480});
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-5f);
}

TEST_F(ScrollRectTest, ItScrollsOnlyAlongItsAxes) {
    // 200 pixels sideways against 50 up, so the vertical scroll view leaves the drag alone.
    Drag({300, 300}, {100, 250});
    EXPECT_FLOAT_EQ(Scrolled(), 0) << "a mostly sideways drag is not taken";
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
    // Now 200 up against 50 sideways: the drag is taken, and its sideways part is dropped.
    Drag({300, 300}, {250, 100});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0) << "an upward drag moves only up";
    EXPECT_GT(Scrolled(), 0);
}

TEST_F(ScrollRectTest, TheNormalizedPositionMovesTheContent) {
    scroll->SetNormalizedPosition({0, 0.25f});
    // A quarter of the way up from the bottom is (1 - 0.25) * 600 = 450.
    EXPECT_FLOAT_EQ(Scrolled(), 450);
    // Values beyond 1 are held at 1, which is the top.
    scroll->SetNormalizedPosition({0, 7});
    EXPECT_FLOAT_EQ(Scrolled(), 0);
}

TEST_F(ScrollRectTest, AContentMovedOutOfRangeComesBack) {
    content->SetAnchoredPosition({0, 900});
    // The position was set past the end directly, without a drag, and the next frame pulls it back
    // to 600.
    Step(kFrame);
    EXPECT_FLOAT_EQ(Scrolled(), 600);
}

TEST_F(ScrollRectTest, WithInertiaItGlidesOnSlowsDownAndStopsAtTheEnd) {
    scroll->inertia = true;
    // Letting go while still moving is what leaves a speed to glide with.
    Drag({300, 400}, {300, 300}, 4, Release::Moving);
    const float released = Scrolled();
    EXPECT_GT(scroll->Velocity().y, 0);
    Step(kFrame);
    const float firstGlide = Scrolled() - released;
    Step(kFrame);
    const float secondGlide = Scrolled() - released - firstGlide;
    EXPECT_GT(firstGlide, 0);
    EXPECT_GT(secondGlide, 0);
    EXPECT_LT(secondGlide, firstGlide);
    Steps(600, kFrame);
    EXPECT_LE(Scrolled(), 600);
    // An exact comparison: the speed has to reach zero and not just become very small.
    EXPECT_EQ(scroll->Velocity(), (Vector2{}));
}

TEST_F(ScrollRectTest, ATapOnAnItemStillClicksIt) {
    Tap(engine.GetInputFeed(), *content->GetGameObject().FindChild("Item1"));
    Step(kFrame);
    EXPECT_EQ(log, CallLog{"click 1"});
}

TEST_F(ScrollRectTest, APassThroughHandsItsRefusedDragsToItsTargets) {
    // A handle beside the view whose sideways drags nothing takes, and whose upward drags go to
    // the list.
    class Sideways : public Component, public IBeginDragHandler, public IDragFilter {
    public:
        explicit Sideways(CallLog& log) : log_(log) {}
        void OnBeginDrag(const PointerEventData&) override { log_.push_back("sideways"); }
        // A perfectly diagonal drag is refused too, since the sideways part must be the larger
        // one.
        bool AcceptsDrag(const PointerEventData& data) const override { return std::abs(data.delta.x) > std::abs(data.delta.y); }

    private:
        CallLog& log_;
    };
    // The handle starts at x 600 and the view ends at 500, so these drags never touch the list
    // itself.
    GameObject& handle = Add(canvas, "Handle", AtTopLeft(600, 100, 100, 400));
    Paint(handle, {1, 1, 1, 1});
    handle.AddComponent<Sideways>(log);
    handle.AddComponent<DragPassThrough>().targets = {Handle<GameObject>(scroll->GetGameObject())};

    Drag({650, 450}, {650, 250});
    // The refused upward drag moves the list by as much as one made directly on it, 150 for 200
    // pixels of travel.
    EXPECT_FLOAT_EQ(Scrolled(), 150);
    Drag({620, 300}, {690, 300});
    // The single entry comes from the second drag, so the refused one never reached OnBeginDrag.
    EXPECT_EQ(log, CallLog{"sideways"});
    EXPECT_FLOAT_EQ(Scrolled(), 150);
}

}  // namespace
}  // namespace engine::test
