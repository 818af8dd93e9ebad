#pragma once
// What tapping a notification does: call the operation `_handlerMethod` on the scene object
// `_gameObject` with `_identifier` (a content id).
#include <string>

namespace VxLocalNotification {

struct LocalNotificationAction {
    std::string _identifier;
    std::string _title;
    bool _foreground = true;  // bring the application to the front
    std::string _gameObject;
    std::string _handlerMethod;

    bool operator==(const LocalNotificationAction&) const = default;
};

}  // namespace VxLocalNotification
