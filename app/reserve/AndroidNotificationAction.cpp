/*
 * Creates the Java action object and copies the action's fields into it through setters, giving
 * the object back only if each call succeeded.
 */
#include "reserve/AndroidNotificationAction.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"

namespace VxLocalNotification {

engine::java::Object AndroidNotificationAction::ToJava(engine::java::Bridge& bridge) const {
    engine::java::Object action = bridge.New(kJavaClass);
    // The chain stops at the first failure, so setters are not called on an object that could not
    // be made.
    const bool filled = action && bridge.Call(action, "setIdentifier", _identifier) && bridge.Call(action, "setTitle", _title) &&
                        bridge.Call(action, "setForeground", _foreground) && bridge.Call(action, "setGameObject", _gameObject) &&
                        bridge.Call(action, "setHandlerMethod", _handlerMethod);
    if (filled) return action;
    engine::log::Error("the notification action for \"{0}\" could not be made; the notification is not scheduled", _identifier);
    return {};
}

}  // namespace VxLocalNotification
