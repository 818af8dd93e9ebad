#pragma once
// The device for one test of the application's services: an empty data directory, an
// in-memory preference store, the notification and push fakes, and the real clock. At the end
// the services made during the test are destroyed (before the fakes they hold) and the
// platform is left as it was.
#include "support/TestDataDirectory.h"
#include "core/ApplicationConstants.h"
#include "core/TimeUtil.h"
#include "engine/platform/FakeNotificationService.h"
#include "engine/platform/FakePushService.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "network/BigFileTransfer.h"
#include "persist/SaveManager.h"
#include "platform/FirebaseManager.h"
#include "reserve/LocalNotificationManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

class AppTestEnvironment : public ::testing::Test {
protected:
    ~AppTestEnvironment() override {
        SaveManager::DestroyInstance();
        FirebaseManager::DestroyInstance();
        VxLocalNotification::LocalNotificationManager::DestroyInstance();
        BigFileTransfer::DestroyInstance();
        TimeUtil::SetClockForTesting({});
        ApplicationConstants::SetDeviceIdSource({});
    }

    // Milliseconds of a local time of day on a day without a clock change (14 March 2024).
    static std::int64_t LocalMillis(int hour, int minute, int second = 0) {
        std::tm local{};
        local.tm_year = 2024 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 14;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
    }
    // The application clock stands at `millis` until changed.
    void SetClock(std::int64_t millis) {
        now_ = millis;
        TimeUtil::SetClockForTesting([this] { return now_; });
    }
    void SetLocalTime(int hour, int minute, int second = 0) { SetClock(LocalMillis(hour, minute, second)); }

    TestDataDirectory dataDirectory;
    engine::MemoryPreferenceStore preferences;
    engine::FakeNotificationService notifications;
    engine::FakePushService push;

private:
    engine::PlatformInstall<&engine::PlatformServices::preferences> preferencesInstalled_{&preferences};
    engine::PlatformInstall<&engine::PlatformServices::notifications> notificationsInstalled_{&notifications};
    engine::PlatformInstall<&engine::PlatformServices::push> pushInstalled_{&push};
    std::int64_t now_ = 0;
};
