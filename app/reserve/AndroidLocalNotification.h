#pragma once
// Device notifications on Android: the maker's notification library, through the engine's Java
// bridge. Its receiver class (com.brelin.lib.localNotification.NotificationBroadcastReceiver)
// posts the notification at the delay and repeats it; a tapped notification reaches the
// action's scene object and operation through the bridge's message path.
//
// Without the bridge or the receiver class, apply and remove answer false and release does
// nothing (logged once, when made). Main thread only.
#include "reserve/ILocalNotification.h"

#include "engine/java/JavaValue.h"

namespace engine::java {
class Bridge;
}

namespace VxLocalNotification {

class AndroidLocalNotification final : public ILocalNotification {
public:
    static constexpr const char* kReceiverClass = "com.brelin.lib.localNotification.NotificationBroadcastReceiver";

    explicit AndroidLocalNotification(engine::java::Bridge* bridge);

    // True once the library has taken the request.
    bool ApplyNotification(const NotificationParams& params, const std::vector<LocalNotificationAction>& actions) override;
    bool RemoveNotification(int id) override;
    void Release() override;

private:
    engine::java::Bridge* _bridge;
    engine::java::Object _receiver;  // the receiver class
};

}  // namespace VxLocalNotification
