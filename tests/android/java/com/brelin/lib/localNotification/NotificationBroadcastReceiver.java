package com.brelin.lib.localNotification;

import dalbo.engine.NativeMessages;
import dalbo.test.CallLog;
import java.util.ArrayList;

// Stand-in of the notification library's receiver: records the calls; tap() delivers a shown
// notification's first action as the device would.
public final class NotificationBroadcastReceiver {
    private static ArrayList<?> lastActions;

    private NotificationBroadcastReceiver() {}

    public static void setNotification(String channel, int id, String title, String message, String ticker, long delay,
                                       long repeat, ArrayList<?> days, int sound, int vibrate, int light, int bgColor,
                                       String smallIcon, String largeIcon, String bundleName, String timeInfo,
                                       ArrayList<?> actions) {
        CallLog.record("setNotification(String:" + channel + ", int:" + id + ", String:" + title + ", String:" + message
                       + ", String:" + ticker + ", long:" + delay + ", long:" + repeat + ", ArrayList:" + days
                       + ", int:" + sound + ", int:" + vibrate + ", int:" + light + ", int:0x"
                       + String.format("%06X", bgColor) + ", String:" + smallIcon + ", String:" + largeIcon
                       + ", String:" + bundleName + ", String:" + timeInfo + ", ArrayList:" + actions + ")");
        lastActions = actions;
    }

    public static void removeNotification(int id) { CallLog.record("removeNotification(int:" + id + ")"); }

    public static void clearShowingNotifications() { CallLog.record("clearShowingNotifications()"); }

    // The user taps the last notification: its first action reaches the named scene object.
    public static void tap() {
        NotificationAction action = (NotificationAction) lastActions.get(0);
        NativeMessages.send(action.gameObject, action.handlerMethod, action.identifier);
    }
}
