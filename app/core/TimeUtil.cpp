/*
 * Reads the time from a replaceable test clock or the system clock; the other time queries build
 * on that one reading.
 */
#include "core/TimeUtil.h"

#include <ctime>

namespace {

std::function<std::int64_t()>& TestClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t TimeUtil::GetLocalCurrentTimeMillis() {
    // The test clock's value is returned unchanged, without subtracting UNIX_EPOCH.
    if (TestClock()) return TestClock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() - UNIX_EPOCH;
}

std::int64_t TimeUtil::GetCurrentTimeMillis() { return GetLocalCurrentTimeMillis(); }

TimeUtil::LocalTimeOfDay TimeUtil::GetLocalTimeOfDay() {
    // Milliseconds become whole seconds: 1,500 gives 1.
    const std::time_t seconds = static_cast<std::time_t>(GetLocalCurrentTimeMillis() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_hour, local.tm_min};
}

void TimeUtil::SetClockForTesting(std::function<std::int64_t()> now) { TestClock() = std::move(now); }
