/*
 * Checks how a stored reservation becomes a request to the notification service: the delay from
 * the current local time, the repeat, the day names, the actions and the defaults. Tests build a
 * reservation with the fixture's helper, set the local time, apply it through the shared manager
 * and read what the recording service received. The time has to be set before the call, because
 * the delay is counted from it. The last two tests need no environment and check colour packing
 * and the repeat constants alone.
 */
#include "reserve/LocalNotificationManager.h"

#include "support/AppTestEnvironment.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::LocalNotificationAction;
using VxLocalNotification::LocalNotificationManager;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTime;
using VxLocalNotification::PackColor;

class LocalNotificationManagerTest : public AppTestEnvironment {
protected:
    // The first member of the time tells morning from afternoon: {false, 7, 35} is 19:35, while
    // {true, 12, 0} is expected as 12:00 noon. Without days the reservation rings once.
    static NotificationData Reservation(NotificationTime time, std::vector<DayOfWeek> days = {}) {
        NotificationData data;
        data._id = 41;
        data._title = "달보와 놀자";
        data._message = "달보에게 전화가 왔어요!";
        data._ticker = "달보와 놀자";
        data._days = std::move(days);
        data._time = time;
        data._isEnable = true;
        return data;
    }
    LocalNotificationManager& Manager() { return LocalNotificationManager::Instance(); }
};

// From 18:00 to 19:35 is 95 minutes, 5,700,000 ms. At 20:00 that time has passed, so the delay
// runs to 19:35 the next day: 23 h 35 min, 84,900,000 ms.
TEST_F(LocalNotificationManagerTest, EveningReservationRingsTodayOrTomorrow) {
    const NotificationData pm735 = Reservation({false, 7, 35}, {DayOfWeek::Monday});
    SetLocalTime(18, 0);
    ASSERT_TRUE(Manager().ApplyNotification(pm735, {}));
    SetLocalTime(20, 0);
    ASSERT_TRUE(Manager().ApplyNotification(pm735, {}));

    ASSERT_EQ(notifications.scheduled.size(), 2u);
    EXPECT_EQ(notifications.scheduled[0].delayMillis, 5'700'000);
    EXPECT_EQ(notifications.scheduled[1].delayMillis, 84'900'000);
    EXPECT_EQ(notifications.scheduled[0].timeInfo, "19,35");
}

TEST_F(LocalNotificationManagerTest, RequestCarriesTheReservationAndTheDefaults) {
    SetLocalTime(10, 0);
    const LocalNotificationAction call{"call-7", "달보와 놀자", true, "MainCanvas", "RequestCall"};
    ASSERT_TRUE(Manager().ApplyNotification(Reservation({true, 12, 0}), {call}));

    ASSERT_EQ(notifications.scheduled.size(), 1u);
    const engine::NotificationRequest& request = notifications.scheduled[0];
    EXPECT_EQ(request.id, 41);
    EXPECT_EQ(request.channel, "com.example.dalbophone");
    EXPECT_EQ(request.bundleName, "com.example.dalbophone");
    // From 10:00 to 12:00 is two hours, 7,200,000 ms.
    EXPECT_EQ(request.delayMillis, 7'200'000);
    EXPECT_EQ(request.repeatMillis, 0);  // no days: once
    EXPECT_TRUE(request.days.empty());
    EXPECT_EQ(request.title, "달보와 놀자");
    EXPECT_EQ(request.message, "달보에게 전화가 왔어요!");
    EXPECT_EQ(request.ticker, "달보와 놀자");
    EXPECT_TRUE(request.sound);
    EXPECT_TRUE(request.vibrate);
    EXPECT_TRUE(request.light);
    EXPECT_EQ(request.bgColor, 0x0000FFu);
    EXPECT_EQ(request.smallIcon, "");
    EXPECT_EQ(request.largeIcon, "");
    // Hour and minute are written without padding, so a full hour ends in "0" and not "00".
    EXPECT_EQ(request.timeInfo, "12,0");
    ASSERT_EQ(request.actions.size(), 1u);
    EXPECT_EQ(request.actions[0].identifier, "call-7");
    EXPECT_EQ(request.actions[0].title, "달보와 놀자");
    EXPECT_TRUE(request.actions[0].foreground);
    EXPECT_EQ(request.actions[0].gameObject, "MainCanvas");
    EXPECT_EQ(request.actions[0].handlerMethod, "RequestCall");
}

// 19:35 is already over at 20:00 and no day allows a later ring, so the call returns false before
// anything reaches the service.
TEST_F(LocalNotificationManagerTest, PassedTimeWithoutDaysIsNotScheduled) {
    SetLocalTime(20, 0);
    EXPECT_FALSE(Manager().ApplyNotification(Reservation({false, 7, 35}), {}));
    EXPECT_TRUE(notifications.calls.empty());
}

TEST_F(LocalNotificationManagerTest, ReservationWithDaysRepeatsDailyWithDayNamesInStoredOrder) {
    SetLocalTime(20, 0);
    // The captured texts are compared as a whole list, so one more log line during the call would
    // fail the test.
    engine::LogCapture log;
    ASSERT_TRUE(Manager().ApplyNotification(
        Reservation({false, 7, 35}, {DayOfWeek::Saturday, DayOfWeek::Sunday, DayOfWeek::Wednesday}), {}));

    ASSERT_EQ(notifications.scheduled.size(), 1u);
    // One day, 24 x 60 x 60 x 1000 ms, although three days are chosen; the day names travel beside
    // the repeat, in the order stored and not sorted by weekday.
    EXPECT_EQ(notifications.scheduled[0].repeatMillis, 86'400'000);
    EXPECT_EQ(notifications.scheduled[0].days, (std::vector<std::string>{"Saturday", "Sunday", "Wednesday"}));
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"days name: Saturday", "days name: Sunday", "days name: Wednesday"}));
}

// Three ways to get false: no time in the reservation, a service that refuses, and no service at
// all. 11:00 is still ahead of the 10:00 clock, so a passed time cannot be the cause.
TEST_F(LocalNotificationManagerTest, NothingToScheduleOrRefused) {
    SetLocalTime(10, 0);
    NotificationData noTime = Reservation({true, 11, 0});
    noTime._time.reset();
    EXPECT_FALSE(Manager().ApplyNotification(noTime, {}));
    EXPECT_TRUE(notifications.calls.empty());

    notifications.scheduleResult = false;
    EXPECT_FALSE(Manager().ApplyNotification(Reservation({true, 11, 0}), {}));

    // Replaces the fixture's service with none until the end of this scope; applying and removing
    // must both cope with that.
    const engine::PlatformInstall<&engine::PlatformServices::notifications> noService(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(Manager().ApplyNotification(Reservation({true, 11, 0}), {}));
    EXPECT_FALSE(Manager().RemoveNotification(Reservation({true, 11, 0})));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no notification service"));
}

// Removal goes by the reservation's id, here 41, and its time plays no part in the call. The list
// also fixes the order of the two calls.
TEST_F(LocalNotificationManagerTest, RemoveCancelsTheReservationsIdAndReleaseClearsShown) {
    EXPECT_TRUE(Manager().RemoveNotification(Reservation({true, 11, 0})));
    Manager().Release();
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"Cancel(41)", "ClearShown()"}));
}

TEST(NotificationColour, ChannelsAreClampedScaledAndPackedAsRgb) {
    struct Case {
        engine::Color color;
        std::uint32_t packed;
    };
    // Channels are clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5, so 0x80, and
    // 0.2 gives 51, so 0x33. -1 becomes 0 and 2 becomes 0xFF. Alpha is dropped, as the white with
    // alpha 0 shows, and a channel that is not a number counts as 0.
    const Case cases[] = {
        {LocalNotificationManager::_defaultBgColor, 0x0000FF},
        {{1, 1, 1, 0}, 0xFFFFFF},
        {{0, 0, 0, 1}, 0x000000},
        {{0.5f, 0, 0, 1}, 0x800000},
        {{-1, 2, 0.2f, 1}, 0x00FF33},
        {{std::nanf(""), 0, 1, 1}, 0x0000FF},
    };
    for (const Case& c : cases) EXPECT_EQ(PackColor(c.color), c.packed) << std::hex << c.packed;
}

TEST(LocalNotificationDefaults, RepeatTimes) {
    EXPECT_EQ(LocalNotificationManager::_defaultRepeatDayTime, 86'400'000);
    EXPECT_EQ(LocalNotificationManager::_defaultRepeatWeekTime, 604'800'000);
}

}  // namespace
