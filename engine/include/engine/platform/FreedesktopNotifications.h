#pragma once
// Notifications through the desktop's notification service (freedesktop notifications over
// D-Bus, with libnotify), each with one action button. Where no service answers (no session
// bus, no notification daemon, headless machines) Show answers false and logs the reason once.
// The service's replies (an action pressed, a notification closed) arrive through Pump(),
// which the host calls every frame. Main thread only.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class FreedesktopNotifications {
public:
    FreedesktopNotifications();
    ~FreedesktopNotifications();
    FreedesktopNotifications(const FreedesktopNotifications&) = delete;
    FreedesktopNotifications& operator=(const FreedesktopNotifications&) = delete;

    // Shows (or replaces) the notification `id`; `onAction` runs when its button is pressed.
    bool Show(int id, const std::string& title, const std::string& body, const std::string& actionLabel,
              std::function<void()> onAction);
    void Close(int id);
    // Hands over what the service has replied since the last call.
    void Pump();
    bool Available() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
