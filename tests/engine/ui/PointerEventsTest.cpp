/*
 * Plays pointer input over a small canvas and compares which handlers hear it, in what order.
 * Recorder components append to the fixture's one log, so calls on different objects can be
 * checked as a single sequence. Down, MoveTo, Up and Drag are followed directly by a check, while
 * events put straight into the input feed, or through Tap, need a Step before the log is read. The
 * panel and its child overlap so that the tests can tell the object hit from the object that
 * handles the event.
 */
#include "UiTest.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every pointer call it gets as "<object>.<Call>".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerExitHandler {
public:
    // The log is held by reference and must outlive the component.
    explicit PointerRecorder(CallLog& log) : log_(log) {}
    void OnPointerDown(const PointerEventData&) override { Write("Down"); }
    void OnPointerUp(const PointerEventData&) override { Write("Up"); }
    void OnPointerClick(const PointerEventData& data) override {
        Write("Click");
        // The object hit is kept, which can be a descendant of the one that handles the click.
        lastPressed = data.pressed;
    }
    void OnPointerExit(const PointerEventData&) override { Write("Exit"); }

    GameObject* lastPressed = nullptr;

protected:
    // The word carries the object's name and not the component's, so two recorders on one object
    // write identical words.
    void Write(const std::string& call) { log_.push_back(Name() + "." + call); }

private:
    CallLog& log_;
};

// It also inherits the pointer handlers, so on an object that takes both presses and drags it
// would log both kinds of call.
class DragRecorder : public PointerRecorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using PointerRecorder::PointerRecorder;
    void OnBeginDrag(const PointerEventData& data) override {
        Write("BeginDrag");
        // Measured from the press and not from the last move, so it includes the distance covered
        // before the drag was recognised.
        beginDelta = data.position - data.pressPosition;
    }
    void OnDrag(const PointerEventData& data) override {
        Write("Drag");
        // Summing the deltas shows whether a move was lost or counted twice.
        dragged += data.delta;
    }
    void OnEndDrag(const PointerEventData&) override { Write("EndDrag"); }

    Vector2 beginDelta;
    Vector2 dragged;
};

class PointerEventsTest : public UiTest {
protected:
    // A 200 x 200 panel at (100, 100) and, inside it, a 100 x 100 child graphic at (150, 150).
    void SetUp() override {
        // On the screen the panel covers 100 to 300 and the child 150 to 250 on both axes, so
        // (200, 200) lies in both.
        panel = &Add(canvas, "Panel", AtTopLeft(100, 100, 200, 200));
        Paint(*panel, {1, 1, 1, 1});
        child = &Add(*panel, "Child", AtTopLeft(50, 50, 100, 100));
        Paint(*child, {1, 1, 1, 1});
        Paint(Add(canvas, "Elsewhere", AtTopLeft(500, 500, 100, 100)), {1, 1, 1, 1});
    }

    GameObject* panel = nullptr;
    GameObject* child = nullptr;
};

TEST_F(PointerEventsTest, ATapIsDownUpClickAndExitOnTheNearestHandlerAbove) {
    auto& recorder = panel->AddComponent<PointerRecorder>(log);
    Tap(engine.GetInputFeed(), *child);
    Step();
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"));
    // The child has no handler of its own, so the panel gets the call while the event still names
    // the child.
    EXPECT_EQ(recorder.lastPressed, child) << "the event names the object hit";
}

TEST_F(PointerEventsTest, EveryEnabledHandlerOnTheNearestObjectHearsAndNoneAboveIt) {
    panel->AddComponent<PointerRecorder>(log);
    child->AddComponent<PointerRecorder>(log);
    // The disabled recorder would write a second "Child.Down", so a single entry shows that it was
    // passed over.
    child->AddComponent<PointerRecorder>(log).SetEnabled(false);
    Down({200, 200});
    EXPECT_THAT(log, ElementsAre("Child.Down"));
}

TEST_F(PointerEventsTest, APressDraggedPastTheThresholdIsNoClick) {
    panel->AddComponent<PointerRecorder>(log);
    Down({200, 200});
    MoveTo({200, 209});
    // The moves at 9 and 11 pixels lie either side of the threshold. Coming back to the start
    // afterwards does not make the press a click again, even though nothing here handles drags.
    MoveTo({200, 211});
    MoveTo({200, 200});
    Up({200, 200});
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Up", "Panel.Exit"));
}

TEST_F(PointerEventsTest, SmallMovesStillClick) {
    panel->AddComponent<PointerRecorder>(log);
    Down({200, 200});
    MoveTo({205, 205});
    // Six pixels along both axes is about 8.5 from the press, still short of a drag.
    Up({206, 206});
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Up", "Panel.Click", "Panel.Exit"));
}

TEST_F(PointerEventsTest, LeavingThePressedObjectExitsOnceAndReleasingElsewhereIsNoClick) {
    panel->AddComponent<PointerRecorder>(log);
    Down({200, 200});
    MoveTo({150, 150});
    EXPECT_THAT(log, ElementsAre("Panel.Down")) << "still over the panel";
    MoveTo({550, 550});
    MoveTo({560, 560});
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Exit"));
    // The release is still delivered to the panel that took the press, although the finger is now
    // over another object.
    Up({560, 560});
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Exit", "Panel.Up"));
}

TEST_F(PointerEventsTest, ReleasingOverAnotherPartOfTheSameClickHandlerClicks) {
    panel->AddComponent<PointerRecorder>(log);
    // Pressed on the child's corner, lifted just outside it on the panel: the same click handler.
    engine.GetInputFeed().PointerDown(0, {153, 153});
    // The finger goes from the child, which starts at 150, to bare panel. The distance is about
    // 8.5 pixels, so the press has not turned into a drag.
    engine.GetInputFeed().PointerUp(0, {147, 147});
    Step();
    EXPECT_THAT(log, ::testing::Contains("Panel.Click"));
}

TEST_F(PointerEventsTest, ACancelledPointerEndsWithoutAClick) {
    panel->AddComponent<PointerRecorder>(log);
    Down({200, 200});
    // Cancelling over the pressed object still ends the press with Up and Exit, so a handler can
    // undo its pressed state.
    engine.GetInputFeed().PointerCancel(0);
    Step();
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Panel.Up", "Panel.Exit"));
}

TEST_F(PointerEventsTest, DragsGoToTheNearestDragHandlerAfterTheThreshold) {
    auto& dragger = panel->AddComponent<DragRecorder>(log);
    child->AddComponent<PointerRecorder>(log);
    Down({200, 200});
    MoveTo({200, 205});
    EXPECT_THAT(log, ElementsAre("Child.Down")) << "not yet a drag";
    MoveTo({200, 212});
    MoveTo({200, 230});
    Up({200, 240});
    // The child's press ends when the panel takes the drag.
    EXPECT_THAT(log, ElementsAre("Child.Down", "Child.Up", "Panel.BeginDrag", "Panel.Drag", "Panel.Drag",
                                 "Panel.EndDrag", "Child.Exit"));
    ExpectNear(dragger.beginDelta, {0, 12}, "movement when the drag began");
    // The move to 212 begins the drag and adds nothing to the sum. The move to 230 gives 18 and
    // the release at 240 gives the last 10, which makes 28.
    ExpectNear(dragger.dragged, {0, 28}, "movement while dragging");
}

TEST_F(PointerEventsTest, PressesOnNothingAndPointersThatNeverPressedDoNothing) {
    panel->AddComponent<PointerRecorder>(log);
    engine.GetInputFeed().PointerMove(3, {200, 200});
    engine.GetInputFeed().PointerUp(3, {200, 200});
    Step();
    // This press starts on empty canvas and then crosses the panel, which must not pick it up
    // midway.
    Drag({700, 100}, {200, 200});
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(PointerEventsTest, EachFingerHasItsOwnPress) {
    panel->AddComponent<PointerRecorder>(log);
    Paint(*canvas.FindChild("Elsewhere"), {1, 1, 1, 1});
    canvas.FindChild("Elsewhere")->AddComponent<PointerRecorder>(log);
    InputFeed& input = engine.GetInputFeed();
    input.PointerDown(1, {200, 200});
    input.PointerDown(2, {550, 550});
    input.PointerUp(1, {200, 200});
    input.PointerUp(2, {550, 550});
    // All four events are handled in this one step, in the order they were fed, and the presses of
    // pointers 1 and 2 overlap.
    Step();
    EXPECT_THAT(log, ElementsAre("Panel.Down", "Elsewhere.Down", "Panel.Up", "Panel.Click", "Panel.Exit",
                                 "Elsewhere.Up", "Elsewhere.Click", "Elsewhere.Exit"));
}

TEST_F(PointerEventsTest, AHandlerThatDestroysItsObjectEndsThePressSafely) {
    class Closer : public Component, public IPointerDownHandler {
    public:
        // The object goes away while its own handler is still running, so nothing may touch the
        // component after this call.
        void OnPointerDown(const PointerEventData&) override { DestroyImmediate(&GetGameObject()); }
    };
    child->AddComponent<Closer>();
    // The moves and the release that follow have to cope with a press whose object no longer
    // exists.
    Drag({200, 200}, {200, 300});
    EXPECT_EQ(panel->FindChild("Child"), nullptr);
}

}  // namespace
}  // namespace engine::test
