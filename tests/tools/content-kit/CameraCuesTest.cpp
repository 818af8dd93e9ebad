// The kit's camera cues, timed as the call player runs them: one move at a time, all of them
// within the scene, and every kind of move among the calls.
#include "CameraCues.h"
#include "CueTimeline.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace contentkit::test {
namespace {

std::vector<CueDelays> Delays(const std::vector<Cue>& cues) {
    std::vector<CueDelays> delays;
    for (const Cue& cue : cues) delays.push_back({cue.zoomOutDelay[3], cue.zoomInDelay[3]});
    return delays;
}

bool Turns(const std::array<double, 3>& angles) { return angles[0] != 0 || angles[1] != 0 || angles[2] != 0; }

TEST(ContentKitCameraCues, NoTwoMovesRunAtOnceAndAllEndWithinTheScene) {
    std::set<std::string> kinds;
    // The clips the kit makes last 8 to 20 seconds.
    for (double clip = 8; clip <= 20; clip += 0.25) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Random random(seed);
            const std::vector<Cue> cues = MakeCameraCues(random, clip);
            SCOPED_TRACE("clip " + std::to_string(clip) + " s, seed " + std::to_string(seed));
            ASSERT_FALSE(cues.empty());
            const CueTimeline timeline = TimeCues(Delays(cues), clip);
            ASSERT_FALSE(timeline.moves.empty());
            EXPECT_TRUE(timeline.moves.front().back) << "the scene opens with a move back";
            // The gap the kit leaves, less the frame a move takes to see it has arrived and the
            // frame a wait may end late.
            EXPECT_GE(SmallestGap(timeline), kMoveGap - 2.0 / 30);
            EXPECT_LE(timeline.moves.back().end, timeline.sceneEnd - 0.5) << "the last move ends before the scene";
            for (const Cue& cue : cues) {
                if (cue.zoomOutDelay[3] > 0) kinds.insert(Turns(cue.zoomOutRotate) ? "back turning" : "back");
                if (cue.zoomInDelay[3] > 0) kinds.insert(Turns(cue.zoomInRotate) ? "forward turning" : "forward");
            }
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"back", "back turning", "forward", "forward turning"}));
}

// The timing model itself, on cues whose moves meet: the second move back starts while the
// first move forward still runs.
TEST(ContentKitCameraCues, TheTimelineSeesAMoveBackStartingDuringAMoveForward) {
    const CueTimeline timeline = TimeCues({{2, 1}, {1.5, 0}}, 10);
    ASSERT_EQ(timeline.moves.size(), 3u);
    EXPECT_LT(SmallestGap(timeline), 0);
    EXPECT_NEAR(timeline.sceneEnd, 10 + 2 * 31 / 30.0, 1.0 / 30);
}

}  // namespace
}  // namespace contentkit::test
