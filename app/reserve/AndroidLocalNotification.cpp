/*
 * Translates notification requests into static calls on the Java receiver class. The constructor
 * looks the class up once, and an empty _receiver then stands for a missing bridge as well as a
 * missing class. That is why the methods test _receiver alone before they use _bridge.
 */
#include "reserve/AndroidLocalNotification.h"

#include "reserve/AndroidNotificationAction.h"

#include "engine/core/Log.h"
#include "engine/java/JavaBridge.h"

namespace VxLocalNotification {

AndroidLocalNotification::AndroidLocalNotification(engine::java::Bridge* bridge) : _bridge(bridge) {
    if (_bridge) _receiver = _bridge->FindClass(kReceiverClass);
    if (!_receiver) engine::log::Error("the notification receiver {0} is not available: reservations will not ring", kReceiverClass);
}

bool AndroidLocalNotification::ApplyNotification(const NotificationParams& params,
                                                 const std::vector<LocalNotificationAction>& actions) {
    if (!_receiver) return false;
    // Null, not an empty list, is what the Java side gets when there are no days; the actions
    // below follow the same rule.
    engine::java::Value days = nullptr;
    if (!params.Days.empty()) days = engine::java::TextList{params.Days};
    engine::java::Value actionList = nullptr;
    if (!actions.empty()) {
        const engine::java::Object list = _bridge->New("java.util.ArrayList");
        if (!list) return false;
        // One action that cannot be made or added abandons the whole request, so no notification
        // is scheduled with part of its actions.
        for (const LocalNotificationAction& action : actions) {
            const engine::java::Object made = AndroidNotificationAction(action).ToJava(*_bridge);
            if (!made || !_bridge->Call(list, "add", made)) return false;
        }
        actionList = list;
    }
    // Switches travel as 1 or 0. The packed colour fills 24 bits at most (0xFFFFFF), so its cast
    // to int cannot turn negative.
    const auto flag = [](bool on) { return on ? 1 : 0; };
    return _bridge->CallStatic(_receiver, "setNotification", params.Channel, params.Id, params.Title, params.Message,
                               params.Ticker, params.Delay, params.Repeat, days, flag(params.Sound), flag(params.Vibrate),
                               flag(params.Light), static_cast<int>(PackColor(params.BgColor)), params.SmallIcon,
                               params.LargeIcon, params.BundleName, params.TimeInfo, actionList);
}

bool AndroidLocalNotification::RemoveNotification(int id) {
    return _receiver && _bridge->CallStatic(_receiver, "removeNotification", id);
}

void AndroidLocalNotification::Release() {
    if (_receiver) _bridge->CallStatic(_receiver, "clearShowingNotifications");
}

}  // namespace VxLocalNotification
