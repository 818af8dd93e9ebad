#pragma once
// Draw only on change: a frame is drawn and shown only when what it would draw differs from the
// frame drawn last (the draw list's fingerprint: every command, value and texture version, so
// a changed text, colour, fill, position, shown or hidden object, a running animation or a new
// video or camera picture all count), when its size changed, when pointer input arrived, or
// when the window lost its picture (uncovered, resized). Otherwise the canvas still holds that
// very frame, so screenshots read it as drawn. --always-draw turns the check off.
#include "SimulatedScreen.h"

#include <cstdint>
#include <optional>

class RedrawCheck {
public:
    explicit RedrawCheck(bool alwaysDraw) : alwaysDraw_(alwaysDraw) {}

    // Whether the frame whose list has `fingerprint`, at `size` pixels, is to be drawn; when so,
    // it counts as the frame drawn last.
    bool NeedsDrawing(std::uint64_t fingerprint, ScreenSize size, bool pointerInput);
    // What was shown is gone: the next frame is drawn whatever it shows.
    void Invalidate() { last_.reset(); }

private:
    struct Drawn {
        std::uint64_t fingerprint = 0;
        ScreenSize size;
    };
    bool alwaysDraw_;
    std::optional<Drawn> last_;
};
