#pragma once
// A tap action as the Android notification library takes it: an object of its action class
// (com.brelin.lib.localNotification.NotificationAction) filled in with the action's fields.
#include "reserve/LocalNotificationAction.h"

#include "engine/java/JavaValue.h"

namespace engine::java {
class Bridge;
}

namespace VxLocalNotification {

struct AndroidNotificationAction : LocalNotificationAction {
    static constexpr const char* kJavaClass = "com.brelin.lib.localNotification.NotificationAction";

    explicit AndroidNotificationAction(const LocalNotificationAction& action) : LocalNotificationAction(action) {}

    // The Java action object; a null Object (logged) when it could not be made or filled in,
    // in which case the half-filled object is released.
    engine::java::Object ToJava(engine::java::Bridge& bridge) const;
};

}  // namespace VxLocalNotification
