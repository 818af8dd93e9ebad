#pragma once
// Clock helpers: times are 64-bit milliseconds since 1970-01-01 00:00:00 UTC.
#include <chrono>
#include <cstdint>
#include <functional>

class TimeUtil {
public:
    static constexpr std::int64_t UNIX_EPOCH = 0;  // 1970-01-01 00:00:00.000 UTC, in these units

    struct LocalTimeOfDay {
        int hour = 0;    // 0..23
        int minute = 0;  // 0..59
    };

    // The device clock, in UTC, minus the epoch, truncated towards zero.
    static std::int64_t GetLocalCurrentTimeMillis();
    // The application's current time: the same value.
    static std::int64_t GetCurrentTimeMillis();
    // The current hour and minute in the device's local time zone.
    static LocalTimeOfDay GetLocalTimeOfDay();

    // Tests replace the clock: `now` answers the UTC time in milliseconds. An empty function
    // restores the device clock.
    static void SetClockForTesting(std::function<std::int64_t()> now);
};
