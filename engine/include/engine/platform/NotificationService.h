#pragma once
// The device's local notifications: a request to show a notification after a delay, repeated
// or not, whose tap sends a message to a named scene object and operation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct NotificationAction {
    std::string identifier;     // argument of the operation, e.g. a content id
    std::string title;
    bool foreground = true;     // bring the application to the front on tap
    std::string gameObject;     // scene object to notify
    std::string handlerMethod;  // operation to call on it

    bool operator==(const NotificationAction&) const = default;
};

struct NotificationRequest {
    int id = 0;
    std::string channel;
    std::int64_t delayMillis = 0;   // until the first showing
    std::int64_t repeatMillis = 0;  // between showings, 0 for none
    std::string title;
    std::string message;
    std::string ticker;
    std::vector<std::string> days;  // English day names the notification shows on; empty = every day
    bool sound = true;
    bool vibrate = true;
    bool light = true;
    std::uint32_t bgColor = 0;      // 0xRRGGBB
    std::string smallIcon;
    std::string largeIcon;
    std::string bundleName;
    std::string timeInfo;
    std::vector<NotificationAction> actions;

    bool operator==(const NotificationRequest&) const = default;
};

class NotificationService {
public:
    // Receives a tapped notification's action: the named object, operation and argument.
    using TapHandler = std::function<void(const NotificationAction&)>;

    virtual ~NotificationService() = default;

    // Schedules (or replaces) the notification with request.id; false when it cannot.
    virtual bool Schedule(const NotificationRequest& request) = 0;
    virtual void Cancel(int id) = 0;
    // Removes the notifications currently shown.
    virtual void ClearShown() = 0;
    virtual void SetTapHandler(TapHandler handler) = 0;
};

}  // namespace engine
