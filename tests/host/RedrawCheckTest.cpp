/*
 * Asks RedrawCheck, frame by frame, whether a picture has to be drawn, given a fingerprint, a size
 * and whether there was pointer input. One checker lives through each test, so every answer
 * depends on the calls before it.
 */
#include "RedrawCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(RedrawCheck, DrawsOnlyWhatChanged) {
    struct Step {
        const char* what;
        std::uint64_t fingerprint;
        ScreenSize size;
        bool pointer;
        bool invalidate;
        bool draws;
    };
    // The order of the rows matters. The last row draws although fingerprint 1 was seen earlier,
    // because the comparison is with the latest frame, not with all past ones. Pointer input draws
    // once and leaves the next unchanged frame undrawn.
    const Step steps[] = {
        {"the first frame", 1, {800, 1280}, false, false, true},
        {"the same frame again", 1, {800, 1280}, false, false, false},
        {"and again", 1, {800, 1280}, false, false, false},
        {"another list", 2, {800, 1280}, false, false, true},
        {"another size", 2, {1080, 2400}, false, false, true},
        {"pointer input", 2, {1080, 2400}, true, false, true},
        {"unchanged after it", 2, {1080, 2400}, false, false, false},
        {"the window lost its picture", 2, {1080, 2400}, false, true, true},
        {"back to the first list", 1, {1080, 2400}, false, false, true},
    };
    RedrawCheck check(false);
    for (const Step& step : steps) {
        if (step.invalidate) check.Invalidate();
        EXPECT_EQ(check.NeedsDrawing(step.fingerprint, step.size, step.pointer), step.draws) << step.what;
    }
}

TEST(RedrawCheck, AlwaysDrawDrawsEveryFrame) {
    RedrawCheck check(true);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(check.NeedsDrawing(7, {800, 1280}, false));
}

}  // namespace
