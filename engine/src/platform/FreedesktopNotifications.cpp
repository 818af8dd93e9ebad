/*
 * Shows desktop notifications with one action button through libnotify, keyed by the caller's id.
 * Show stores the callback and the notification in State, Close and the destructor release them,
 * and Pump runs the GLib events through which a click reaches OnAction. Without regular calls to
 * Pump no click is delivered. Once the library fails to start or a show fails, Available turns
 * false and Show refuses at once.
 */
#include "engine/platform/FreedesktopNotifications.h"

#include "engine/core/Log.h"

#include <libnotify/notify.h>

#include <map>

namespace engine {

struct FreedesktopNotifications::State {
    struct Shown {
        NotifyNotification* notification = nullptr;
        // libnotify is given the address of this member, so the entry has to stay where it is
        // while the notification lives. A std::map does not move its nodes when others are added
        // or removed.
        std::function<void()> onAction;
    };
    bool initialised = false;
    bool failed = false;  // a show failed: the service is not there
    std::map<int, Shown> shown;
};

namespace {

void OnAction(NotifyNotification*, char*, gpointer data) {
    auto* callback = static_cast<std::function<void()>*>(data);
    if (callback && *callback) (*callback)();
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications() : state_(std::make_unique<State>()) {
    state_->initialised = notify_init("DalboPhone");
    if (!state_->initialised) log::Warning("Desktop notifications cannot start; reserved calls show in the window only");
}

FreedesktopNotifications::~FreedesktopNotifications() {
    for (auto& [id, shown] : state_->shown) {
        // Closing takes the notification off the screen; the unref then gives up the reference
        // that notify_notification_new returned.
        notify_notification_close(shown.notification, nullptr);
        g_object_unref(shown.notification);
    }
    state_->shown.clear();
    if (state_->initialised) notify_uninit();
}

bool FreedesktopNotifications::Available() const { return state_->initialised && !state_->failed; }

bool FreedesktopNotifications::Show(int id, const std::string& title, const std::string& body, const std::string& actionLabel,
                                    std::function<void()> onAction) {
    if (!Available()) return false;
    // An id shows one notification at a time: the former one is closed and its callback dropped
    // before the entry is made afresh.
    Close(id);
    State::Shown& shown = state_->shown[id];
    shown.onAction = std::move(onAction);
    shown.notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    notify_notification_set_timeout(shown.notification, NOTIFY_EXPIRES_NEVER);
    // No free function is passed, because the map entry owns the callback.
    notify_notification_add_action(shown.notification, "answer", actionLabel.c_str(), OnAction, &shown.onAction, nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(shown.notification, &error)) {
        log::Warning("Desktop notifications are not available here ({0}); reserved calls show in the window only",
                     error ? error->message : "no notification service");
        if (error) g_error_free(error);
        // Stays set for the life of this object, so later calls return false without asking the
        // service again.
        state_->failed = true;
        g_object_unref(shown.notification);
        state_->shown.erase(id);
        return false;
    }
    return true;
}

void FreedesktopNotifications::Close(int id) {
    const auto it = state_->shown.find(id);
    if (it == state_->shown.end()) return;
    notify_notification_close(it->second.notification, nullptr);
    g_object_unref(it->second.notification);
    state_->shown.erase(it);
}

// Takes at most 16 events a call and does not wait for one, so a flood of signals cannot hold up
// the caller.
void FreedesktopNotifications::Pump() {
    if (!state_->initialised) return;
    // The service's signals are dispatched by GLib's default context.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

}  // namespace engine
