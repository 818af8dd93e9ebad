#pragma once
// A call reservation as stored in "save/notification" (a table from id to record).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VxLocalNotification {

// Numbered as the platform numbers days: Sunday 0 ... Saturday 6.
enum class DayOfWeek : int { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct NotificationTime {
    bool _amOrPm = true;  // true = a.m.
    std::int32_t _hour = 0;  // 1..12 on the 12-hour dial
    std::int32_t _minute = 0;

    NotificationTime() = default;
    NotificationTime(bool amOrPm, std::int32_t hour, std::int32_t minute)
        : _amOrPm(amOrPm), _hour(hour), _minute(minute) {}

    // _hour when a.m., _hour + 12 when p.m. (so p.m. 12 is 24).
    std::int32_t Hour24() const;
    // "{0},{1}": the 24-hour value and the minute, e.g. "19,5".
    std::string GetTimeInfo() const;
    // Milliseconds from the current local hour and minute to this time of day (seconds
    // ignored); when negative, repeatTime is added.
    std::int64_t GetTriggerMillis(std::int64_t repeatTime) const;
    std::int64_t GetTriggerMillis(std::int64_t repeatTime, int currentHour, int currentMinute) const;

    bool operator==(const NotificationTime&) const = default;
};

struct NotificationData {
    std::int32_t _id = 0;
    std::string _contentsId;
    std::string _title;
    std::string _message;
    std::string _ticker;
    std::vector<std::int32_t> _dayIds;
    std::vector<DayOfWeek> _days;
    std::optional<NotificationTime> _time;
    std::int64_t _createTime = 0;
    bool _isEnable = false;

    void AddDayIds(std::int32_t id) { _dayIds.push_back(id); }
    std::string GetTimeInfo() const;
    std::int64_t GetTriggerMillis(std::int64_t repeatTime) const;

    bool operator==(const NotificationData&) const = default;
};

// The stored table: reservation id to record.
using NotificationTable = std::map<std::int32_t, NotificationData>;

}  // namespace VxLocalNotification
