#pragma once
// A platform's way of scheduling device notifications.
#include "reserve/LocalNotificationAction.h"
#include "reserve/NotificationParams.h"

#include <vector>

namespace VxLocalNotification {

class ILocalNotification {
public:
    virtual ~ILocalNotification() = default;

    // Schedules (or replaces) the notification params.Id; false when it could not be handed on.
    virtual bool ApplyNotification(const NotificationParams& params, const std::vector<LocalNotificationAction>& actions) = 0;
    // Cancels the notification with this id; false when the device could not be asked.
    virtual bool RemoveNotification(int id) = 0;
    // Clears the notifications shown now.
    virtual void Release() = 0;
};

}  // namespace VxLocalNotification
