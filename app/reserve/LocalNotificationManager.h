#pragma once
// Turns call reservations into device notifications: one repeating notification per
// reservation, whose tap offers the reserved call. Main thread only.
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "persist/NotificationData.h"
#include "reserve/ILocalNotification.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VxLocalNotification {

class LocalNotificationManager : public Singleton<LocalNotificationManager> {
public:
    static constexpr const char* _defaultMessage = "달보에게 전화가 왔어요!";
    static constexpr bool _defaultSound = true;
    static constexpr bool _defaultVibrate = true;
    static constexpr bool _defaultLight = true;
    // Blue given as 255 on the 0..1 scale: packing clamps it to full blue.
    static constexpr engine::Color _defaultBgColor{0.0f, 0.0f, 255.0f, 1.0f};
    static constexpr const char* _defaultSmallIcon = "";
    static constexpr const char* _defaultBigIcon = "";
    static constexpr std::int64_t _defaultRepeatDayTime = 86'400'000;
    static constexpr std::int64_t _defaultRepeatWeekTime = 7 * _defaultRepeatDayTime;

    // Uses the host's platform implementation; the channel and bundle name are the
    // application identifier of the build.
    LocalNotificationManager();

    // Schedules the reservation; false when there is nothing to schedule (no time of day, or
    // no days and the time has passed today) or the device refused it.
    bool ApplyNotification(const NotificationData& notificationData, const std::vector<LocalNotificationAction>& actions);
    // Cancels the notification of the reservation's _id.
    bool RemoveNotification(const NotificationData& notificationData);
    // Clears the notifications shown now (at quit).
    void Release();

private:
    std::unique_ptr<ILocalNotification> _localNotification;
    std::string _bundleName;
};

}  // namespace VxLocalNotification
