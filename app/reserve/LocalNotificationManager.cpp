/*
 * Turns a stored reservation into a NotificationParams and passes it to the platform
 * implementation chosen at construction. ApplyNotification first refuses reservations that have no
 * moment left to ring, then fills in the delay, the repeat and the fixed defaults. Removal goes by
 * the reservation's id alone.
 */
#include "reserve/LocalNotificationManager.h"

#include "core/AppConfigInfo.h"
#include "core/TimeUtil.h"
#include "engine/core/Log.h"
#include "reserve/AndroidLocalNotification.h"
#include "reserve/DesktopLocalNotification.h"

#include "engine/platform/Platform.h"

#include <array>

namespace VxLocalNotification {
namespace {

std::string DayName(DayOfWeek day) {
    static constexpr std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
    const int value = static_cast<int>(day);
    // 0 gives "Sunday" and 6 "Saturday"; a value outside the table comes back as its number, 7 as
    // "7", instead of reading past the array.
    if (value >= 0 && value < static_cast<int>(names.size())) return names[value];
    return std::to_string(value);
}

// With a bridge to the device's Java runtime the device's notifications, else the desktop's.
std::unique_ptr<ILocalNotification> PlatformNotifications() {
    if (engine::java::Bridge* bridge = engine::Platform().java) return std::make_unique<AndroidLocalNotification>(bridge);
    return std::make_unique<DesktopLocalNotification>();
}

}  // namespace

LocalNotificationManager::LocalNotificationManager()
    : _localNotification(PlatformNotifications()), _bundleName(AppConfigInfo().BundleName()) {}

bool LocalNotificationManager::ApplyNotification(const NotificationData& notificationData,
                                                 const std::vector<LocalNotificationAction>& actions) {
    std::vector<std::string> days;
    for (DayOfWeek day : notificationData._days) {
        days.push_back(DayName(day));
        engine::log::Info("days name: {0}", days.back());
    }
    if (!notificationData._time) {
        engine::log::Warning("reservation {0} has no time of day; it is not scheduled", notificationData._id);
        return false;
    }
    // One reading of the clock for both questions, so they agree across a minute boundary.
    const TimeUtil::LocalTimeOfDay now = TimeUtil::GetLocalTimeOfDay();
    // With 0 as the repeat a negative result means the time has gone by today. That is a reason to
    // refuse only without weekdays: at 15:00 a reservation for 14:00 is dropped if it has no days,
    // but goes on if Monday is chosen.
    if (notificationData._time->GetTriggerMillis(0, now.hour, now.minute) < 0 && days.empty()) {
        engine::log::Info("reservation {0} is for a time that has passed today and repeats on no day; not scheduled",
                          notificationData._id);
        return false;
    }

    NotificationParams params;
    params.Id = notificationData._id;
    params.Channel = _bundleName;
    params.BundleName = _bundleName;
    // Uses the same clock reading as the check above, but with the day length of 86,400,000 ms,
    // since a passed time gets this far only when there are days to repeat on.
    params.Delay = notificationData._time->GetTriggerMillis(_defaultRepeatDayTime, now.hour, now.minute);
    // The repeat is daily even for a single weekday: Monday alone gives 86,400,000 ms and the list
    // "Monday". This has to be worked out before the next line moves the list away.
    params.Repeat = days.empty() ? 0 : _defaultRepeatDayTime;
    params.Days = std::move(days);
    params.Title = notificationData._title;
    params.Message = notificationData._message;
    params.Ticker = notificationData._ticker;
    params.Sound = _defaultSound;
    params.Vibrate = _defaultVibrate;
    params.Light = _defaultLight;
    params.BgColor = _defaultBgColor;
    params.SmallIcon = _defaultSmallIcon;
    params.LargeIcon = _defaultBigIcon;
    params.TimeInfo = notificationData.GetTimeInfo();
    return _localNotification->ApplyNotification(params, actions);
}

bool LocalNotificationManager::RemoveNotification(const NotificationData& notificationData) {
    return _localNotification->RemoveNotification(notificationData._id);
}

void LocalNotificationManager::Release() { _localNotification->Release(); }

}  // namespace VxLocalNotification
