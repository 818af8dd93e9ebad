/*
 * Record sums work time and frames over a window of at least kInterval seconds, then rewrites the
 * text that AppendTo draws on a translucent box.
 */
#include "FrameTimeOverlay.h"

#include <fmt/format.h>

namespace {

constexpr double kInterval = 0.5;

}  // namespace

void FrameTimeOverlay::Record(double workSeconds, double now) {
    if (windowStart_ < 0) windowStart_ = now;
    workSum_ += workSeconds;
    ++frames_;
    const double elapsed = now - windowStart_;
    if (elapsed < kInterval) return;
    // 30 frames with 0.15 s of work in 0.5 s give "5.00 ms  60 fps".
    text_ = fmt::format("{:.2f} ms  {:.0f} fps", workSum_ / frames_ * 1000, frames_ / elapsed);
    windowStart_ = now;
    workSum_ = 0;
    frames_ = 0;
}

void FrameTimeOverlay::AppendTo(engine::DrawList& list) const {
    list.Add(engine::DrawShape{{8, 8, 230, 44}, 10, {0, 0, 0, 0.6f}});
    engine::DrawText text;
    text.text = text_;
    text.rect = {8, 8, 230, 44};
    text.fontSize = 24;
    text.wrap = false;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = {1, 1, 1, 1};
    list.Add(std::move(text));
}
