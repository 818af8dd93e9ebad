/*
 * Reads the test clock when one is set, otherwise the steady clock, whose reading is cut down to
 * whole ticks (250 ns gives 2).
 */
#include "assets/TickClock.h"

#include <chrono>

namespace KrAssetBundle {
namespace {
// Built on the first call, so it exists however early in static initialisation the clock is used.
std::function<std::int64_t()>& TestClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}
}  // namespace

std::int64_t TickClock::Now() {
    if (const auto& clock = TestClock()) return clock();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TickClock::SetClockForTesting(std::function<std::int64_t()> now) { TestClock() = std::move(now); }

}  // namespace KrAssetBundle
