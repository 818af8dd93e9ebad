package com.brelin.lib.localNotification;

// Stand-in of the notification library's tap action.
public final class NotificationAction {
    private static String failSetTitleWith;  // setTitle throws this text when set

    public static void setFailSetTitleWith(String text) { failSetTitleWith = text; }

    String identifier;
    String title;
    boolean foreground;
    String gameObject;
    String handlerMethod;

    public void setIdentifier(String value) { identifier = value; }
    public void setTitle(String value) {
        if (failSetTitleWith != null) throw new IllegalArgumentException(failSetTitleWith);
        title = value;
    }
    public void setForeground(boolean value) { foreground = value; }
    public void setGameObject(String value) { gameObject = value; }
    public void setHandlerMethod(String value) { handlerMethod = value; }

    @Override
    public String toString() {
        return "Action(" + identifier + "," + title + "," + foreground + "," + gameObject + "," + handlerMethod + ")";
    }
}
