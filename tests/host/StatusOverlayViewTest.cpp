/*
 * Feeds the overlay view made-up times and examines the draw commands it appends, so toasts and
 * the spinner are tested without an engine or a real clock. Each look at the view goes through At,
 * which collects one moment into a fresh list, and TextOf picks the text out of it. The view keeps
 * state between looks, such as when a toast was first drawn, so the order of the At calls matters.
 */
#include "StatusOverlayView.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::DrawList;
using engine::DrawShape;
using engine::DrawText;

constexpr engine::Vector2 kLayout{800, 1777.78f};
// The safe area's y counts from the bottom edge: y 0 with a height of 1711.1 leaves 66.68 free at
// the top.
constexpr engine::Rect kSafe{0, 0, 800, 1711.1f};  // a notch at the top

DrawList At(StatusOverlayView& view, double now) {
    DrawList list;
    view.AppendTo(list, now, kLayout, kSafe);
    return list;
}

// The result points into the list, so the list must outlive it; null when the list holds no text.
const DrawText* TextOf(const DrawList& list) {
    for (const auto& command : list.Commands())
        if (const auto* text = std::get_if<DrawText>(&command)) return text;
    return nullptr;
}

TEST(StatusOverlayView, AToastShowsItsOwnTimeThenFadesOutAndGoes) {
    struct Moment {
        double now;
        float alpha;  // of the text; negative: nothing drawn
    };
    // The moments follow from a straight fade. The short toast is full until 12, so 12.25 gives 1
    // - 0.25 / 0.5 = 0.5 and 12.45 gives 0.1. The long one is full until 13.5, so 13.75 gives 0.5.
    struct Case {
        double seconds;
        std::vector<Moment> moments;
    };
    // Its time starts when it is first drawn (at 10 s); the fade takes half a second.
    const Case cases[] = {
        {engine::StatusOverlay::kShortToastSeconds, {{10, 1}, {11.9, 1}, {12.25, 0.5f}, {12.45, 0.1f}, {12.5, -1}, {20, -1}}},
        {engine::StatusOverlay::kLongToastSeconds, {{10, 1}, {12.5, 1}, {13.4, 1}, {13.75, 0.5f}, {14, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        StatusOverlayView view;
        engine::LogCapture log;
        view.ShowToast("다운로드를 시작합니다.", c.seconds);
        // The log line comes from ShowToast itself, before anything is drawn.
        EXPECT_THAT(log.Texts(), ::testing::ElementsAre("Toast: 다운로드를 시작합니다."));
        for (const Moment& m : c.moments) {
            const DrawList list = At(view, m.now);
            const DrawText* text = TextOf(list);
            if (m.alpha < 0) {
                EXPECT_TRUE(list.Empty()) << m.now;
                continue;
            }
            ASSERT_NE(text, nullptr) << m.now;
            EXPECT_EQ(text->text, "다운로드를 시작합니다.");
            EXPECT_NEAR(text->color.a, m.alpha, 1e-3f) << m.now;
            // The pill must come first so that the text is drawn over it; std::get throws if
            // another kind of command stands there.
            const auto& pill = std::get<DrawShape>(list.Commands().front());
            EXPECT_NEAR(pill.rect.x + pill.rect.width / 2, 400, 1e-3f) << "centred";
            // Draw commands count y from the top, so the pill's lower edge may be at most 1677.78.
            EXPECT_LE(pill.rect.y + pill.rect.height, 1777.78f - 100) << "well above the bottom";
            EXPECT_GE(pill.rect.height, 96) << "a big round pill";
            EXPECT_GT(pill.rect.width, 2 * 40) << "sized to its text";
        }
    }
}

TEST(StatusOverlayView, ANewToastTakesThePlaceOfTheShownOne) {
    StatusOverlayView view;
    view.ShowToast("first", engine::StatusOverlay::kShortToastSeconds);
    // Puts the first toast on the screen with its time running, so that the second really replaces
    // a shown one.
    At(view, 0);
    view.ShowToast("second, a longer text", engine::StatusOverlay::kShortToastSeconds);
    const DrawList list = At(view, 1.9);
    ASSERT_NE(TextOf(list), nullptr);
    EXPECT_EQ(TextOf(list)->text, "second, a longer text");
    EXPECT_NEAR(TextOf(list)->color.a, 1, 1e-3f) << "its own time";
}

TEST(StatusOverlayView, TheSpinnerTurnsWhileShownInTheMiddleOfTheSafeArea) {
    StatusOverlayView view;
    engine::LogCapture log;
    view.SetSpinner(true, "불러오는 중");
    const DrawList first = At(view, 5);
    const DrawList same = At(view, 5.05);  // within one step of the ring
    const DrawList later = At(view, 5.3);
    // The ring moves in steps, so two moments within one step give identical lists.
    EXPECT_EQ(first.Fingerprint(), same.Fingerprint());
    EXPECT_NE(first.Fingerprint(), later.Fingerprint()) << "the ring turned";
    ASSERT_NE(TextOf(first), nullptr);
    EXPECT_EQ(TextOf(first)->text, "불러오는 중");
    const auto& panel = std::get<DrawShape>(first.Commands().at(1));
    // From the top, the safe area begins at 66.68 and its middle is 66.68 + 855.55 = 922.23, not
    // the layout's 888.89.
    EXPECT_NEAR(panel.rect.y + panel.rect.height / 2, (1777.78f - 1711.1f) + 1711.1f / 2, 1e-2f);
    view.SetSpinner(false, "");
    EXPECT_TRUE(At(view, 6).Empty());
    EXPECT_THAT(log.Texts(), ::testing::ElementsAre("Spinner: 불러오는 중", "Spinner dismissed"));
}

}  // namespace
