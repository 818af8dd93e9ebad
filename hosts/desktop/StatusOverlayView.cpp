/*
 * Turns the stored toast and spinner state into shapes and labels for one frame. The setters only
 * store and log what was asked and read no clock; AppendTo stamps a start time from its own `now`
 * when it first draws an item, and all ages count from that stamp. AppendTo also ends a toast once
 * its stay and fade are over, while a spinner lasts until SetSpinner(false) clears it. The spinner
 * goes into the list before the toast.
 */
#include "StatusOverlayView.h"

#include "engine/core/Log.h"
#include "engine/render/TextMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

constexpr Color kInk{0x3A / 255.0f, 0x3A / 255.0f, 0x4A / 255.0f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// The ring's dots: orange, sky blue, grass green, berry pink, sun yellow, and round again.
constexpr std::array<Color, 8> kDots{{{1, 0x8A / 255.0f, 0x3D / 255.0f, 1},
                                      {0x4F / 255.0f, 0xB3 / 255.0f, 1, 1},
                                      {0x5C / 255.0f, 0xC9 / 255.0f, 0x6B / 255.0f, 1},
                                      {1, 0x6F / 255.0f, 0x91 / 255.0f, 1},
                                      {1, 0xD2 / 255.0f, 0x3F / 255.0f, 1},
                                      {1, 0x8A / 255.0f, 0x3D / 255.0f, 1},
                                      {0x4F / 255.0f, 0xB3 / 255.0f, 1, 1},
                                      {0x5C / 255.0f, 0xC9 / 255.0f, 0x6B / 255.0f, 1}}};

constexpr float kToastFont = 32, kToastMaxWidth = 640, kToastPadX = 40, kToastPadY = 24, kToastMinHeight = 96;
constexpr float kToastAboveBottom = 140;
// kRing and kDot are radii. The leading dot reaches 56 + 13 * 1.25 = 72.25 units from the ring's
// centre, inside the 120 that half of kPanelMin leaves.
constexpr float kPanelMin = 240, kPanelRadius = 48, kRing = 56, kDot = 13, kMessageFont = 28;

Color Faded(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

engine::DrawText Label(const std::string& text, Rect rect, float size, bool bold, Color color) {
    engine::DrawText label;
    label.text = text;
    label.rect = rect;
    label.fontSize = size;
    label.bold = bold;
    label.wrap = true;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = color;
    return label;
}

}  // namespace

void StatusOverlayView::ShowToast(const std::string& text, double seconds) {
    engine::log::Info("Toast: {0}", text);
    // The whole Toast is replaced, so shownAt is empty again and the new text gets its full time.
    // Negative seconds count as 0: the toast then starts to fade right after the first frame that
    // draws it.
    toast_ = Toast{text, std::max(seconds, 0.0), std::nullopt};
}

void StatusOverlayView::SetSpinner(bool shown, const std::string& message) {
    if (shown) engine::log::Info("Spinner: {0}", message);
    else engine::log::Info("Spinner dismissed");
    if (shown) {
        // Only a spinner that was hidden starts its turn afresh; a new message on a visible one
        // leaves the ring turning without a jump.
        if (!spinner_) spinnerSince_.reset();
        spinner_ = message;
    } else {
        spinner_.reset();
    }
}

// `now` must not run backwards between calls: the lead dot is worked out from a remainder that
// expects an age of zero or more.
void StatusOverlayView::AppendTo(engine::DrawList& list, double now, Vector2 layout, Rect safeArea) {
    // Screen space (y down) from here on: the safe area's top and bottom edges.
    const float safeTop = layout.y - (safeArea.y + safeArea.height), safeBottom = layout.y - safeArea.y;
    const float centreX = safeArea.x + safeArea.width / 2;

    if (spinner_) {
        if (!spinnerSince_) spinnerSince_ = now;
        const Vector2 message = spinner_->empty() ? Vector2{} : engine::MeasureText(*spinner_, kMessageFont, true, kToastMaxWidth - 2 * kToastPadX);
        // Text wraps at 640 - 80 = 560, so padding brings it to 640 at most; an empty message
        // gives 80, raised to 240.
        const float width = std::clamp(message.x + 2 * kToastPadX, kPanelMin, kToastMaxWidth);
        const float height = kPanelMin + (message.y > 0 ? message.y + kToastPadY : 0);
        const float centreY = safeTop + (safeBottom - safeTop) / 2;
        const Rect panel{centreX - width / 2, centreY - height / 2, width, height};
        // The dimming covers the whole layout, not just the safe area.
        list.Add(engine::DrawShape{{0, 0, layout.x, layout.y}, 0, {0, 0, 0, 0.25f}});
        list.Add(engine::DrawShape{panel, kPanelRadius, kWhite});
        // The ring turns in eight steps a turn; the brightest dot leads and the others trail it.
        const double turns = (now - *spinnerSince_) / kTurnSeconds;
        // At 0.3 seconds turns * 8 is 2.4, so dot 2 leads.
        const int lead = static_cast<int>(std::floor(turns * kDots.size())) % static_cast<int>(kDots.size());
        const Vector2 ring{centreX, panel.y + kPanelMin / 2};
        for (std::size_t i = 0; i < kDots.size(); ++i) {
            // Dot 0 sits at the top and, as y points down, the index runs clockwise: dot 2 is at
            // the right.
            const float angle = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(kDots.size());
            const Vector2 at{ring.x + std::sin(angle) * kRing, ring.y - std::cos(angle) * kRing};
            // Adding 8 keeps the remainder from going negative. With lead 2, dot 1 is 1 behind
            // (alpha 0.89) and dot 3 is 7 behind (alpha 0.23).
            const int behind = (lead - static_cast<int>(i) + static_cast<int>(kDots.size())) % static_cast<int>(kDots.size());
            const float alpha = 1.0f - 0.11f * static_cast<float>(behind);
            const float size = kDot * (behind == 0 ? 1.25f : 1.0f);
            list.Add(engine::DrawShape{{at.x - size, at.y - size, 2 * size, 2 * size}, size, Faded(kDots[i], alpha)});
        }
        if (message.y > 0)
            list.Add(Label(*spinner_, {panel.x + kToastPadX / 2, panel.y + kPanelMin - kToastPadY / 2, width - kToastPadX, message.y},
                           kMessageFont, true, kInk));
    }

    if (toast_) {
        if (!toast_->shownAt) toast_->shownAt = now;
        const double age = now - *toast_->shownAt;
        const double stays = toast_->seconds;
        // Tested before the alpha is computed, which therefore stays above 0. Returning here skips
        // nothing else, as the toast is drawn last.
        if (age >= stays + kFadeSeconds) {
            toast_.reset();
            return;
        }
        // A toast of 2 seconds is at half strength at age 2.25 and gone at 2.5.
        const float alpha = age <= stays ? 1.0f : static_cast<float>(1 - (age - stays) / kFadeSeconds);
        const Vector2 text = engine::MeasureText(toast_->text, kToastFont, false, kToastMaxWidth - 2 * kToastPadX);
        const float width = text.x + 2 * kToastPadX, height = std::max(text.y + 2 * kToastPadY, kToastMinHeight);
        // The bottom edge is fixed 140 above the safe area's bottom, so longer text grows the pill
        // upwards.
        const Rect pill{centreX - width / 2, safeBottom - kToastAboveBottom - height, width, height};
        list.Add(engine::DrawShape{pill, std::min(height / 2, kPanelRadius), Faded(kInk, 0.92f * alpha)});
        // The whole pill as the label's room: a text drawn at another pixel size never wraps anew.
        list.Add(Label(toast_->text, pill, kToastFont, false, Faded(kWhite, alpha)));
    }
}
