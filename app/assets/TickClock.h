#pragma once
// The clock of the bundle cache's start budget: ticks of 100 ns from a steady clock. Tests
// put in their own clock, so that what a start costs is fixed by the test.
#include <cstdint>
#include <functional>

namespace KrAssetBundle {

class TickClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    static std::int64_t Now();
    // `now` answers the current tick; an empty function restores the steady clock.
    static void SetClockForTesting(std::function<std::int64_t()> now);
};

}  // namespace KrAssetBundle
