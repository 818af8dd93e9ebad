#pragma once
// Device notifications through the engine's notification service (the desktop host's, or a
// test fake). Main thread only.
#include "reserve/ILocalNotification.h"

namespace VxLocalNotification {

class DesktopLocalNotification final : public ILocalNotification {
public:
    bool ApplyNotification(const NotificationParams& params, const std::vector<LocalNotificationAction>& actions) override;
    bool RemoveNotification(int id) override;
    void Release() override;
};

}  // namespace VxLocalNotification
