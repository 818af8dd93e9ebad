#pragma once
// The camera cues of a call: moves back and forward from the camera's home (0, 6.5, -10),
// looking at the character 20 units ahead, timed to fit the clip. The first cue moves back
// without a turn and forward with a tilt, the second back with the tilt undone and forward
// without a turn, a third (long clips) back to a wide view. A move forward's x angle is given
// 360 degrees down, because the camera subtracts 360 from its own x angle before it turns
// forward: -352 ends the move at a tilt of 8 degrees.
#include "Random.h"

#include <array>
#include <vector>

namespace contentkit {

struct Cue {
    std::array<double, 3> position;     // only the first cue's counts: the scene's start
    std::array<double, 4> zoomOutDelay;  // target x, y, z; w: delay (0: no move back)
    std::array<double, 3> zoomOutRotate; // all zero: no turn
    std::array<double, 4> zoomInDelay;
    std::array<double, 3> zoomInRotate;
};

// A camera move takes 30 frames; cues are timed for 30 frames a second, the slowest rate.
// Slower, the moves outlast their time and overlap: a move back that starts while a move
// forward runs creeps against it until that one ends, and the scene waits for it.
constexpr double kMoveSeconds = 1.0;
// Each move back starts at least this long after the move forward before it has ended, so a
// frame more or less never lets two moves meet.
constexpr double kMoveGap = 0.5;

std::vector<Cue> MakeCameraCues(Random& random, double clipSeconds);

}  // namespace contentkit
