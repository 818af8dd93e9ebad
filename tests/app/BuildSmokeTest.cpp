/*
 * Checks that a default-built NotificationData is disabled and its time is empty.
 */
#include "persist/NotificationData.h"

#include <gtest/gtest.h>

TEST(Records, DefaultReservationIsDisabledWithoutTime) {
    VxLocalNotification::NotificationData data;
    EXPECT_FALSE(data._isEnable);
    EXPECT_FALSE(data._time.has_value());
}
