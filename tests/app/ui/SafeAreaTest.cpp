/*
 * Checks how two layout components fit a panel to the screen's safe area: one keeps the main panel
 * inside it at a limited height, the other covers the strip above it. Both run over a table of
 * screen sizes and insets in pixels, with results in canvas units, where the canvas is 800 wide.
 * The screen is set before a panel is created, and one test changes it afterwards to see the next
 * frame follow.
 */
#include "support/UiTestEnvironment.h"
#include "ui/NotchPanel.h"
#include "ui/SafeAreaExtension.h"

#include "engine/scene/RectTransform.h"

#include <gmock/gmock.h>

namespace {

class SafeAreaTest : public UiTestEnvironment {
protected:
    // A panel over the whole canvas, as the main layout's template has it.
    template <class T>
    std::pair<engine::GameObject*, T*> Panel(bool useControl = true) {
        engine::GameObject& object = mainCanvas->CreateChild("Panel", engine::TransformKind::Rect);
        engine::RectTransform& rect = *object.GetRectTransform();
        // Anchored along the top edge over the full width, with a centred pivot and a height of
        // 50, so the tests can tell what a component changes and what it leaves alone.
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({0, 50});
        // Inactive while the component is added, so that _useControl is already set when the
        // component first runs.
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        // Decided at compile time, because the field is set only for the main panel's component
        // and NotchPanel is also passed through here.
        if constexpr (std::is_same_v<T, SafeAreaExtension>) component._useControl = useControl;
        object.SetActive(true);
        Frame();
        return {&object, &component};
    }
    // The anchors in canvas units: {x, y, width, height}.
    static engine::Rect AnchoredArea(const engine::GameObject& panel) {
        // Anchors are fractions of the canvas. Multiplying by its size makes them comparable with
        // the table: an upper anchor of 1 on a 1080 x 2400 screen is 1777.778 units.
        const engine::RectTransform& rect = *panel.GetRectTransform();
        const engine::Vector2 canvas = SafeArea::CanvasSize();
        return {rect.AnchorMin().x * canvas.x, rect.AnchorMin().y * canvas.y,
                (rect.AnchorMax().x - rect.AnchorMin().x) * canvas.x, (rect.AnchorMax().y - rect.AnchorMin().y) * canvas.y};
    }
};

struct Device {
    const char* name;
    int width, height;
    // In the order left, top, right, bottom.
    engine::ScreenInsets insets;  // pixels
    // Measured from the lower left. The height is at most 1.76 times the width, centred in what
    // the insets leave. For the 120-pixel notch, 2400 pixels are 1777.778 units and the notch
    // 88.889, leaving 1688.889; the panel takes 800 x 1.76 = 1408 and starts at (1688.889 - 1408)
    // / 2 = 140.444. A side inset narrows the panel, and the height limit shrinks with it.
    engine::Rect desired;         // canvas units
    float notch;                  // canvas units
};

// Canvas units are 800 / width pixels; a 1080-pixel-wide screen has 0.7407 units a pixel.
const Device kDevices[] = {
    {"reference 800 x 1280", 800, 1280, {}, {0, 0, 800, 1280}, 0},
    {"20:9 phone, no cut-out", 1080, 2340, {}, {0, 162.667f, 800, 1408}, 0},
    {"20:9 phone, notch 120 px", 1080, 2400, {0, 120, 0, 0}, {0, 140.444f, 800, 1408}, 88.889f},
    {"home bar 100 px", 1080, 2400, {0, 0, 0, 100}, {0, 221.926f, 800, 1408}, 0},
    {"4:3 tablet", 1200, 1600, {}, {0, 0, 800, 1066.667f}, 0},
    {"tablet with a status bar 48 px", 1536, 2048, {0, 48, 0, 0}, {0, 0, 800, 1041.667f}, 25},
    {"left inset 100 px", 1080, 2400, {100, 0, 0, 0}, {74.074f, 250.074f, 725.926f, 1277.630f}, 0},
    {"right inset 100 px", 1080, 2400, {0, 0, 100, 0}, {0, 250.074f, 725.926f, 1277.630f}, 0},
    {"insets beyond the screen", 1080, 2400, {0, 3000, 0, 0}, {0, 0, 800, 0}, 1777.778f},
};

void ExpectRect(const engine::Rect& actual, const engine::Rect& expected) {
    // The table is rounded to three decimals, so the comparison leaves a hundredth of a unit.
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(SafeAreaTest, TheMainPanelKeepsAtMost176CentredInTheSafeArea) {
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        screen.SetSize(device.width, device.height);
        screen.SetSafeAreaInsets(device.insets);
        auto [panel, fitter] = Panel<SafeAreaExtension>();
        // Checks the computed area first and then the anchors, so a failure shows whether the
        // calculation or its application is wrong.
        ExpectRect(fitter->DesireArea(), device.desired);
        ExpectRect(AnchoredArea(*panel), device.desired);
        const engine::RectTransform& rect = *panel->GetRectTransform();
        EXPECT_LE(rect.AnchorMax().x, 1.0f + 1e-6f) << "past the right edge";
        EXPECT_GE(rect.AnchorMin().x, 0.0f);
        // Matters for insets larger than the screen, where the remaining height must stop at zero
        // and not turn the rectangle upside down.
        EXPECT_GE(rect.AnchorMax().y, rect.AnchorMin().y) << "a negative height";
        // Removed at once, so the next screen size meets a fresh panel only.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(SafeAreaTest, TheNotchStripCoversWhatIsAboveTheSafeArea) {
    for (const Device& device : kDevices) {
        SCOPED_TRACE(device.name);
        screen.SetSize(device.width, device.height);
        screen.SetSafeAreaInsets(device.insets);
        auto [panel, strip] = Panel<NotchPanel>();
        const engine::RectTransform& rect = *panel->GetRectTransform();
        EXPECT_NEAR(rect.SizeDelta().y, device.notch, 0.01f);
        // The pivot is in the middle of the strip and the anchor on the top edge, so moving down
        // by half the height puts the strip's upper edge on the screen's: 88.889 high gives
        // -44.444.
        EXPECT_NEAR(rect.AnchoredPosition().y, -device.notch / 2, 0.01f);
        EXPECT_EQ(rect.SizeDelta().x, 0);  // the template's width stays
        engine::DestroyImmediate(panel);
    }
}

TEST_F(SafeAreaTest, On1080x2340The1900PixelPanelStarts220PixelsUp) {
    screen.SetSize(1080, 2340);
    auto [panel, fitter] = Panel<SafeAreaExtension>();
    // Canvas units back to pixels, 1.35 here. The height is 1080 x 1.76 = 1900.8 pixels and the
    // start (2340 - 1900.8) / 2 = 219.6, hence the tolerance of one pixel.
    const float pixels = 1080.0f / 800;
    EXPECT_NEAR(fitter->DesireArea().height * pixels, 1900, 1);
    EXPECT_NEAR(fitter->DesireArea().y * pixels, 220, 1);
}

TEST_F(SafeAreaTest, WithoutControlThePanelFillsTheSafeArea) {
    screen.SetSize(1080, 2400);
    screen.SetSafeAreaInsets({0, 120, 0, 0});
    auto [panel, fitter] = Panel<SafeAreaExtension>(false);
    // The full 1688.889 units below the notch are used; with control on, the height would stop at
    // 1408.
    ExpectRect(AnchoredArea(*panel), {0, 0, 800, 1688.889f});
}

TEST_F(SafeAreaTest, AChangedSafeAreaIsAppliedInTheNextFrame) {
    screen.SetSize(1080, 2400);
    auto [panel, strip] = Panel<NotchPanel>();
    EXPECT_NEAR(panel->GetRectTransform()->SizeDelta().y, 0, 0.01f);
    // Changed while the strip already exists, so it has to notice the new area itself within a
    // single frame.
    screen.SetSafeAreaInsets({0, 120, 0, 0});
    Frame();
    EXPECT_NEAR(panel->GetRectTransform()->SizeDelta().y, 88.889f, 0.01f);
    EXPECT_NEAR(strip->LastSafeArea().height, 1688.889f, 0.01f);
}

TEST_F(SafeAreaTest, AnObjectWithoutALayoutRectangleGoes) {
    engine::LogCapture log;
    // Created without a layout rectangle, which the component needs. It logs an error with the
    // object's name and removes the whole object, not just itself.
    engine::GameObject& plain = engine::GameObject::Create("Plain");
    engine::Handle<engine::GameObject> handle(plain);
    plain.AddComponent<NotchPanel>();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot apply control screen: Plain"));
}

}  // namespace
