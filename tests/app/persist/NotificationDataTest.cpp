/*
 * Pins the arithmetic of notification times: how a twelve-hour dial becomes an hour and minute
 * text, and how many milliseconds remain until the ring. Two tests work on plain numbers, and the
 * last one sets the local clock to check the path through NotificationData.
 */
#include "persist/NotificationData.h"

#include "support/AppTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTime;

// With amOrPm false 12 is added to the hour, so 7 gives 19 and 12 gives 24, not 0. Minutes carry
// no leading zero.
TEST(NotificationTime, TwelveHourDialGivesTheTimeText) {
    struct Case {
        bool amOrPm;
        int hour, minute;
        const char* text;
    };
    const Case cases[] = {
        {false, 7, 5, "19,5"}, {false, 7, 35, "19,35"}, {true, 12, 0, "12,0"}, {false, 12, 0, "24,0"},
        {true, 1, 0, "1,0"},   {true, 9, 59, "9,59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationTime(c.amOrPm, c.hour, c.minute).GetTimeInfo(), c.text) << c.text;
}

// A negative delay gains the repeat once: 19:35 seen at 20:00 is -1,500,000, and adding 86,400,000
// gives 84,900,000.
TEST(NotificationTime, DelayFromTheCurrentHourAndMinute) {
    struct Case {
        NotificationTime time;
        std::int64_t repeat;
        int nowHour, nowMinute;
        std::int64_t expected;
    };
    const Case cases[] = {
        {{true, 9, 59}, 86'400'000, 10, 0, 86'340'000},  // one minute ago: tomorrow
        {{true, 10, 0}, 86'400'000, 10, 0, 0},           // this minute: now
        {{true, 9, 59}, 0, 10, 0, -60'000},              // passed, without repeat
        {{true, 12, 0}, 86'400'000, 10, 0, 7'200'000},   // a.m. 12 is noon
        {{false, 12, 0}, 86'400'000, 10, 0, 50'400'000}, // p.m. 12 is the end of the day
        {{false, 7, 35}, 86'400'000, 18, 0, 5'700'000},
        {{false, 7, 35}, 86'400'000, 20, 0, 84'900'000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time.GetTriggerMillis(c.repeat, c.nowHour, c.nowMinute), c.expected) << c.time.GetTimeInfo();
}

class NotificationDataClock : public AppTestEnvironment {};

// The delay reads the local clock and ignores its seconds.
TEST_F(NotificationDataClock, DelayReadsTheLocalClockIgnoringSeconds) {
    NotificationData data;
    data._time = NotificationTime(true, 10, 0);
    // One second before the minute ends the delay is still 0.
    SetLocalTime(10, 0, 59);
    EXPECT_EQ(data.GetTriggerMillis(86'400'000), 0);
    SetLocalTime(10, 1, 0);
    EXPECT_EQ(data.GetTriggerMillis(86'400'000), 86'340'000);
    EXPECT_EQ(data.GetTimeInfo(), "10,0");
}

}  // namespace
