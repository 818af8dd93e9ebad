#pragma once
// The frame-time overlay (--show-frame-time): the mean time the recent frames took to make
// (input, the engine's frame, drawing) and the frame rate, in the top-left corner. The text
// changes twice a second, so it costs no new text rendering in between.
#include "engine/render/DrawList.h"

#include <string>

class FrameTimeOverlay {
public:
    // One frame took `workSeconds`; `now` is a steady clock's seconds.
    void Record(double workSeconds, double now);
    void AppendTo(engine::DrawList& list) const;
    const std::string& Text() const { return text_; }

private:
    std::string text_ = "- ms";
    double windowStart_ = -1;
    double workSum_ = 0;
    int frames_ = 0;
};
