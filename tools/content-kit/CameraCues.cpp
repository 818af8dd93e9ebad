#include "CameraCues.h"

#include <cmath>

namespace contentkit {
namespace {

constexpr std::array<double, 3> kHome = {0, 6.5, -10};
constexpr std::array<double, 3> kNoTurn = {0, 0, 0};

double Tenths(double value) { return std::round(value * 10) / 10; }

}  // namespace

std::vector<Cue> MakeCameraCues(Random& random, double clipSeconds) {
    // Every move must end a second before the clip does.
    const double end = clipSeconds - 1;
    std::vector<Cue> cues;

    const double out1 = Tenths(random.Between(1.5, 2.5));
    const double in1 = Tenths(random.Between(1.0, 2.0));
    cues.push_back({kHome, {0, 7.0, Tenths(random.Between(-13.5, -12.5)), out1}, kNoTurn,
                    {0, 6.0, -6.5, in1}, {-352, 0, 0}});
    double time = out1 + kMoveSeconds;  // the first move back has ended

    // The next move back waits until the move forward before it has ended, and a gap more.
    const double out2 = Tenths(in1 + kMoveSeconds + random.Between(kMoveGap, kMoveGap + 1));
    if (time + out2 + kMoveSeconds > end) return cues;
    time += out2 + kMoveSeconds;
    const double in2 = Tenths(random.Between(1.0, 2.0));
    const bool forward2 = time + in2 + kMoveSeconds <= end;
    cues.push_back({kHome, {0, 6.5, -10, out2}, {6, 0, 0}, {0, 6.2, -7.5, forward2 ? in2 : 0}, kNoTurn});
    if (!forward2) return cues;

    const double out3 = Tenths(in2 + kMoveSeconds + random.Between(kMoveGap, kMoveGap + 1));
    if (time + out3 + kMoveSeconds <= end)
        cues.push_back({kHome, {0, 7.2, -12.5, out3}, kNoTurn, {0, 0, 0, 0}, kNoTurn});
    return cues;
}

}  // namespace contentkit
