/*
 * Translates notification parameters and tap actions into the engine's request and hands it to the
 * service the platform has installed. Each operation looks that service up again, so one installed
 * later is used from the next call on. Without a service, scheduling and cancelling return false
 * and clearing does nothing.
 */
#include "reserve/DesktopLocalNotification.h"

#include "engine/core/Log.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/Platform.h"

namespace VxLocalNotification {
namespace {

engine::NotificationService* Service() {
    engine::NotificationService* service = engine::Platform().notifications;
    if (service == nullptr)
        engine::log::Warning("no notification service is installed: reservations are kept but do not ring");
    return service;
}

engine::NotificationRequest ToRequest(const NotificationParams& params, const std::vector<LocalNotificationAction>& actions) {
    engine::NotificationRequest request;
    request.id = params.Id;
    request.channel = params.Channel;
    // Both times are in milliseconds, and a repeat of 0 is what the manager sends for a
    // reservation without days.
    request.delayMillis = params.Delay;
    request.repeatMillis = params.Repeat;
    request.title = params.Title;
    request.message = params.Message;
    request.ticker = params.Ticker;
    request.days = params.Days;
    request.sound = params.Sound;
    request.vibrate = params.Vibrate;
    request.light = params.Light;
    request.bgColor = PackColor(params.BgColor);
    request.smallIcon = params.SmallIcon;
    request.largeIcon = params.LargeIcon;
    request.bundleName = params.BundleName;
    request.timeInfo = params.TimeInfo;
    // The braces fill the engine's action by position, so the order must match its fields; swapped
    // strings would still compile.
    for (const LocalNotificationAction& action : actions)
        request.actions.push_back(
            {action._identifier, action._title, action._foreground, action._gameObject, action._handlerMethod});
    return request;
}

}  // namespace

bool DesktopLocalNotification::ApplyNotification(const NotificationParams& params,
                                                 const std::vector<LocalNotificationAction>& actions) {
    engine::NotificationService* service = Service();
    // False covers both a missing service and a refusal by the service; the request is not even
    // built when there is none.
    return service != nullptr && service->Schedule(ToRequest(params, actions));
}

bool DesktopLocalNotification::RemoveNotification(int id) {
    engine::NotificationService* service = Service();
    if (service == nullptr) return false;
    service->Cancel(id);
    // True means that the cancellation was handed on, not that a notification with this id
    // existed.
    return true;
}

void DesktopLocalNotification::Release() {
    if (engine::NotificationService* service = Service()) service->ClearShown();
}

}  // namespace VxLocalNotification
