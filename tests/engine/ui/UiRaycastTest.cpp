/*
 * Places graphics on the canvas and asks which object a screen point hits. NameAt turns the answer
 * into text, so each expectation reads as a point and a name, with "nothing" for a miss. No frame
 * is stepped between changing the tree and asking, so the answers must follow the objects as they
 * stand at that moment. Later siblings lie on top of earlier ones, and many of the scenes rely on
 * that.
 */
#include "UiTest.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

namespace engine::test {
namespace {

class UiRaycastTest : public UiTest {
protected:
    // Returns a bare character pointer, so results are compared with EXPECT_STREQ, and at once,
    // since it keeps neither the object nor its name alive.
    static const char* NameAt(Vector2 point) {
        GameObject* hit = RaycastUi(point);
        return hit ? hit->Name().c_str() : "nothing";
    }
};

TEST_F(UiRaycastTest, TheTopmostTargetUnderThePointIsHit) {
    Paint(Add(canvas, "Back", AtTopLeft(100, 100, 300, 300)), {1, 1, 1, 1});
    Paint(Add(canvas, "Front", AtTopLeft(200, 200, 300, 300)), {1, 1, 1, 1});
    Paint(Add(canvas, "Glass", AtTopLeft(0, 0, 800, 150)), {1, 1, 1, 1}).raycastTarget = false;
    // This one and "Disabled" cover the whole screen and come after the other images, so if either
    // still took pointers it would hide them at the tested points.
    GameObject& hidden = Add(canvas, "Hidden", AtTopLeft(0, 0, 800, 1280));
    Paint(hidden, {1, 1, 1, 1});
    hidden.SetActive(false);
    Paint(Add(canvas, "Disabled", AtTopLeft(0, 0, 800, 1280)), {1, 1, 1, 1}).SetEnabled(false);
    // A label takes pointers like any graphic.
    Text& label = Add(canvas, "Label", AtTopLeft(600, 600, 100, 50)).AddComponent<Text>();
    label.text = "확인";

    EXPECT_STREQ(NameAt({150, 150}), "Back") << "under the glass, which takes no pointers";
    // The overlap runs from 200 to 400 on both axes, and the later sibling wins there.
    EXPECT_STREQ(NameAt({250, 250}), "Front") << "where both overlap";
    EXPECT_STREQ(NameAt({450, 450}), "Front");
    EXPECT_STREQ(NameAt({650, 620}), "Label");
    EXPECT_STREQ(NameAt({700, 1000}), "nothing") << "past every target";
}

TEST_F(UiRaycastTest, TurnedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
    // A 100 x 100 square turned 45 degrees: a diamond reaching 70.7 from the centre.
    Paint(Add(canvas, "Diamond", Layout().Turned(45)), {1, 1, 1, 1});
    // Inside a parent doubled and turned a quarter: a 40 x 10 bar becomes 20 wide and 80 tall.
    GameObject& parent = Add(canvas, "Parent", Layout().At({-300, 0}).Size({0, 0}).Turned(90).Scaled({2, 2, 1}));
    Paint(Add(parent, "Bar", Layout().Size({40, 10})), {1, 1, 1, 1});

    EXPECT_STREQ(NameAt({460, 640}), "Diamond");
    // The point is 45 away from the centre on both axes. Their sum of 90 is beyond the diamond's
    // 70.7, though each alone is within its bounds.
    EXPECT_STREQ(NameAt({445, 595}), "nothing") << "inside the bounds, outside the diamond";
    EXPECT_STREQ(NameAt({100, 680}), "Bar");
    // The bar is centred on (100, 640) and spans y from 600 to 680, so this point and the one
    // before lie on its two ends.
    EXPECT_STREQ(NameAt({100, 600}), "Bar");
    // The turned bar ends at x 110. Unturned it would reach 140 and be hit here.
    EXPECT_STREQ(NameAt({120, 640}), "nothing") << "the bar's unturned width";
}

TEST_F(UiRaycastTest, APointOutsideAMaskMissesWhatTheMaskHolds) {
    Paint(Add(canvas, "Background", Stretched()), {1, 1, 1, 1});
    GameObject& mask = Add(canvas, "Viewport", AtTopLeft(100, 100, 200, 200));
    mask.AddComponent<RectMask>();
    // On the screen the item spans y from 250 to 450, and the mask ends at 300.
    Paint(Add(mask, "Item", AtTopLeft(0, 150, 200, 200)), {1, 1, 1, 1});

    EXPECT_STREQ(NameAt({150, 280}), "Item");
    // The point is on the item but below the mask, so the search goes on to what lies behind.
    EXPECT_STREQ(NameAt({150, 320}), "Background") << "the item runs on below the mask";
    // With the mask off the same point hits the item, which shows that the mask alone had kept it
    // out.
    mask.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_STREQ(NameAt({150, 320}), "Item");
}

TEST_F(UiRaycastTest, TheHigherCanvasIsHitFirst) {
    GameObject& popup = AddCanvas("Popup", 5);
    Paint(Add(popup, "Dialog", AtTopLeft(0, 0, 400, 400)), {1, 1, 1, 1});
    // Added after the dialog and covering everything, yet the popup's higher order keeps the
    // dialog in front.
    Paint(Add(canvas, "Screen", Stretched()), {1, 1, 1, 1});

    EXPECT_STREQ(NameAt({100, 100}), "Dialog");
    // Beyond the dialog's 400 x 400 the popup canvas has no graphic, so the point passes through
    // to the canvas below.
    EXPECT_STREQ(NameAt({600, 600}), "Screen");
}

}  // namespace
}  // namespace engine::test
