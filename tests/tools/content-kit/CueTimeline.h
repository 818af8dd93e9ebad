#pragma once
// When a call's camera moves run, timed as the scene routine of the call player times them at
// 30 frames a second: the routine waits for each move back, counting its delay from the end of
// the move back before it (or the scene's start), and starts each move forward without waiting,
// counting its delay from the end of its cue's move back. A wait ends on the first frame at or
// after its time; a move makes 30 steps, one a frame, and is seen to have arrived one frame
// later.
#include <algorithm>
#include <cmath>
#include <vector>

namespace contentkit::test {

struct CueDelays {
    double zoomOut = 0;  // <= 0: no move back
    double zoomIn = 0;   // <= 0: no move forward
};

struct TimedMove {
    bool back = false;
    double start = 0, end = 0;  // seconds from the scene's start
};

struct CueTimeline {
    std::vector<TimedMove> moves;  // in the order they start
    double sceneEnd = 0;
};

inline CueTimeline TimeCues(const std::vector<CueDelays>& cues, double clipSeconds) {
    constexpr double kRate = 30;
    constexpr double kMove = (30 + 1) / kRate;
    auto onFrame = [&](double seconds) { return std::ceil(seconds * kRate - 1e-9) / kRate; };
    CueTimeline timeline;
    double now = 0;
    double playTime = clipSeconds;
    for (const CueDelays& cue : cues) {
        if (cue.zoomOut > 0) {
            const double start = onFrame(now + cue.zoomOut);
            timeline.moves.push_back({true, start, start + kMove});
            now = start + kMove;
            playTime -= cue.zoomOut;
        }
        if (cue.zoomIn > 0) {
            const double start = onFrame(now + cue.zoomIn);
            timeline.moves.push_back({false, start, start + kMove});
        }
    }
    timeline.sceneEnd = onFrame(now + playTime);
    std::stable_sort(timeline.moves.begin(), timeline.moves.end(),
                     [](const TimedMove& a, const TimedMove& b) { return a.start < b.start; });
    return timeline;
}

// The shortest time between the end of one move and the start of the next; negative when two
// moves run at once.
inline double SmallestGap(const CueTimeline& timeline) {
    double gap = 1e9;
    for (std::size_t i = 1; i < timeline.moves.size(); ++i)
        gap = std::min(gap, timeline.moves[i].start - timeline.moves[i - 1].end);
    return gap;
}

}  // namespace contentkit::test
