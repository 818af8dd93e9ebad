/*
 * Turns a stored time of day into the wait from the current local time.
 */
#include "persist/NotificationData.h"

#include "core/TimeUtil.h"

#include <fmt/format.h>

namespace VxLocalNotification {

std::int32_t NotificationTime::Hour24() const { return _amOrPm ? _hour : _hour + 12; }

std::string NotificationTime::GetTimeInfo() const { return fmt::format("{0},{1}", Hour24(), _minute); }

std::int64_t NotificationTime::GetTriggerMillis(std::int64_t repeatTime) const {
    const TimeUtil::LocalTimeOfDay now = TimeUtil::GetLocalTimeOfDay();
    return GetTriggerMillis(repeatTime, now.hour, now.minute);
}

std::int64_t NotificationTime::GetTriggerMillis(std::int64_t repeatTime, int currentHour, int currentMinute) const {
    // At 20:00 a time of 7:05 p.m. gives 1145 - 1200 = -55 minutes, or -3300000 ms; a repeatTime
    // of 86400000 makes it 83100000. The current minute itself gives 0.
    const std::int64_t minutes = (Hour24() * 60 + _minute) - (currentHour * 60 + currentMinute);
    const std::int64_t millis = minutes * 60'000;
    return millis >= 0 ? millis : millis + repeatTime;
}

std::string NotificationData::GetTimeInfo() const { return _time ? _time->GetTimeInfo() : std::string(); }

std::int64_t NotificationData::GetTriggerMillis(std::int64_t repeatTime) const {
    // Without a time the answer is 0, the same as for the current minute.
    return _time ? _time->GetTriggerMillis(repeatTime) : 0;
}

}  // namespace VxLocalNotification
