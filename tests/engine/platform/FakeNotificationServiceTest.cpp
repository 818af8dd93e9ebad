/*
 * Checks the notification double used by other tests: it records calls in order, answers Schedule
 * with a result the test can set, and passes a tap to the handler if there is one.
 */
#include "engine/platform/FakeNotificationService.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeNotificationService, RecordsCallsInOrderAndTapsTheHandler) {
    engine::FakeNotificationService notifications;
    engine::NotificationRequest request;
    request.id = 5;
    notifications.Cancel(5);
    EXPECT_TRUE(notifications.Schedule(request));
    notifications.scheduleResult = false;
    EXPECT_FALSE(notifications.Schedule(request));
    notifications.ClearShown();

    EXPECT_EQ(notifications.calls,
              (std::vector<std::string>{"Cancel(5)", "Schedule(5)", "Schedule(5)", "ClearShown()"}));
    // The refused request is recorded too, so a test can inspect what was asked for even when
    // Schedule returns false.
    EXPECT_EQ(notifications.scheduled.size(), 2u);

    const engine::NotificationAction action{"call-1", "Dalbo", true, "MainCanvas", "RequestCall"};
    // No handler is set yet, so there is nobody to take the action.
    EXPECT_FALSE(notifications.Tap(action));
    std::vector<engine::NotificationAction> tapped;
    notifications.SetTapHandler([&tapped](const engine::NotificationAction& a) { tapped.push_back(a); });
    EXPECT_TRUE(notifications.Tap(action));
    EXPECT_EQ(tapped, std::vector<engine::NotificationAction>{action});
}

}  // namespace
