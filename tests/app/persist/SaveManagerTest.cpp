/*
 * Drives the SaveManager singleton against the test environment's preferences, notifications and
 * local clock. Flags and the event date go to the preferences, while a reservation goes both to a
 * save file and to the notification scheduler, so the tests look at both sides of a change.
 * Reloaded() throws the instance away and lets a new one read the file, which separates what was
 * written from what was only in memory. The clock matters because it supplies the creation time,
 * and that time orders the list.
 */
#include "persist/SaveManager.h"

#include "support/AppTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTime;

class SaveManagerTest : public AppTestEnvironment {
protected:
    // A fixed start at 9:00 makes creation times predictable. Tests that depend on the order move
    // the clock between saves.
    SaveManagerTest() { SetLocalTime(9, 0); }

    // Asks for the instance on each call, because a stored reference would dangle once Reloaded()
    // has destroyed the object.
    SaveManager& Manager() { return SaveManager::Instance(); }

    // Saves a new reservation and answers it as stored.
    NotificationData SaveNew(const std::string& contentsId, std::vector<DayOfWeek> days = {}, bool amOrPm = false,
                             int hour = 7, int minute = 35) {
        // The new id is found by comparing the ids before and after the save. A null first
        // argument asks for a new reservation, while a pointer to an existing one edits it.
        const std::vector<std::int32_t> before = Manager().GetNotificationIds();
        Manager().SaveNotification(nullptr, contentsId, "title of " + contentsId, days, amOrPm, hour, minute);
        for (std::int32_t id : Manager().GetNotificationIds())
            if (std::find(before.begin(), before.end(), id) == before.end()) return *Manager().GetNotification(id);
        ADD_FAILURE() << "no new reservation for " << contentsId;
        return {};
    }

    // What a new run of the application would load from the file.
    std::vector<NotificationData> Reloaded() {
        // Changes that were not written are lost here, and the rest of the test works on the
        // reloaded state.
        SaveManager::DestroyInstance();
        return Manager().GetAllNotification();
    }
};

TEST_F(SaveManagerTest, FreshInstallationDefaults) {
    EXPECT_FALSE(Manager().GetIsAgreement());
    EXPECT_FALSE(Manager().GetIsStarted());
    EXPECT_FALSE(Manager().GetIsShowTutorial());
    EXPECT_FALSE(Manager().GetIsShowStraightCall());
    // Push and background mute start switched on, unlike the four flags above.
    EXPECT_TRUE(Manager().GetIsPush());
    EXPECT_TRUE(Manager().GetIsBackgroundMuted());
    EXPECT_EQ(Manager().GetEventNoSeeDate(), "");
    EXPECT_TRUE(Manager().GetAllNotification().empty());
    EXPECT_TRUE(Manager().GetNotificationIds().empty());
}

TEST_F(SaveManagerTest, FlagsAreWrittenAsOneOrZeroUnderTheirKeys) {
    // Member function pointers let one loop check each setter and getter together with the key
    // they share.
    struct Flag {
        const char* key;
        void (SaveManager::*set)(bool);
        bool (SaveManager::*get)() const;
    };
    const Flag flags[] = {
        {"agreement", &SaveManager::SetAgreeement, &SaveManager::GetIsAgreement},
        {"started", &SaveManager::SetStarted, &SaveManager::GetIsStarted},
        {"push", &SaveManager::SetPush, &SaveManager::GetIsPush},
        {"background", &SaveManager::SetBackgroudMute, &SaveManager::GetIsBackgroundMuted},
        {"show_tutorial", &SaveManager::SetShowTutorial, &SaveManager::GetIsShowTutorial},
        {"straight_call_info", &SaveManager::SetShowStraightCallInfo, &SaveManager::GetIsShowStraightCall},
    };
    for (const Flag& flag : flags) {
        // Going through true, false and true again makes each flag change in both directions,
        // whichever way it starts.
        for (bool value : {true, false, true}) {
            (Manager().*flag.set)(value);
            // The fallback of -1 tells a key that was never written from a stored 0.
            EXPECT_EQ(preferences.GetInt(flag.key, -1), value ? 1 : 0) << flag.key;
            EXPECT_EQ((Manager().*flag.get)(), value) << flag.key;
        }
    }
    // The setters change values but do not save: 6 flags x 3 writes leave the count at 0 until
    // Save() is called.
    EXPECT_EQ(preferences.SaveCount(), 0);
    Manager().Save();
    EXPECT_EQ(preferences.SaveCount(), 1);
}

// Push is on by default, yet a stored 2 reads as off, so the default applies to a missing key and
// not to an odd value.
TEST_F(SaveManagerTest, OnlyTheValueOneCountsAsSet) {
    preferences.SetInt("agreement", 2);
    preferences.SetInt("push", 2);
    EXPECT_FALSE(Manager().GetIsAgreement());
    EXPECT_FALSE(Manager().GetIsPush());
}

TEST_F(SaveManagerTest, EventDateIsStoredUnchanged) {
    Manager().SetEventNoSeeDate("2024-03-14");
    EXPECT_EQ(preferences.GetString("event_no_see_date", "?"), "2024-03-14");
    EXPECT_EQ(Manager().GetEventNoSeeDate(), "2024-03-14");
}

TEST_F(SaveManagerTest, GeneratedIdsAvoidTheGivenListAndStayInRange) {
    SaveManager::GeneratorId::SeedForTesting(7);
    const std::int32_t first = Manager().GetGeneratorId({});
    const std::int32_t second = Manager().GetGeneratorId({});
    // The same seed repeats the same sequence. The first draw is now on the given list, so the
    // generator has to skip it and answer with the second.
    SaveManager::GeneratorId::SeedForTesting(7);
    EXPECT_EQ(Manager().GetGeneratorId({first}), second);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t id = Manager().GetGeneratorId({});
        EXPECT_GE(id, 0);
        // The bound is exclusive, so 1,073,741,822 is the largest id allowed.
        EXPECT_LT(id, 1'073'741'823);
    }
}

TEST_F(SaveManagerTest, NewReservationIsStoredScheduledAndWritten) {
    const NotificationData saved =
        SaveNew("call-7", {DayOfWeek::Monday, DayOfWeek::Wednesday, DayOfWeek::Friday}, false, 7, 35);

    EXPECT_TRUE(saved._isEnable);
    EXPECT_EQ(saved._contentsId, "call-7");
    EXPECT_EQ(saved._title, "title of call-7");
    EXPECT_EQ(saved._ticker, "title of call-7");
    EXPECT_EQ(saved._message, "달보에게 전화가 왔어요!");
    EXPECT_EQ(saved._days, (std::vector<DayOfWeek>{DayOfWeek::Monday, DayOfWeek::Wednesday, DayOfWeek::Friday}));
    EXPECT_EQ(saved._time, NotificationTime(false, 7, 35));
    EXPECT_EQ(saved._createTime, LocalMillis(9, 0));

    ASSERT_EQ(notifications.scheduled.size(), 1u);
    // The action carries the contents id as its identifier. Its receiver is named by plain
    // strings, so the compiler will not notice when the object or the method is renamed.
    const engine::NotificationRequest& request = notifications.scheduled[0];
    EXPECT_EQ(request.id, saved._id);
    ASSERT_EQ(request.actions.size(), 1u);
    EXPECT_EQ(request.actions[0].identifier, "call-7");
    EXPECT_EQ(request.actions[0].title, "title of call-7");
    EXPECT_TRUE(request.actions[0].foreground);
    EXPECT_EQ(request.actions[0].gameObject, "MainCanvas");
    EXPECT_EQ(request.actions[0].handlerMethod, "RequestCall");

    EXPECT_EQ(Reloaded(), std::vector<NotificationData>{saved});
}

TEST_F(SaveManagerTest, EveryChosenDayGetsItsOwnIdUnlikeAnyStoredId) {
    // Collects reservation ids and day ids in one set: 20 reservations x (1 + 3) give 80 ids, and
    // an insertion fails at the first repeat.
    std::set<std::int32_t> used;
    for (int i = 0; i < 20; ++i) {
        const NotificationData saved = SaveNew("call-" + std::to_string(i),
                                               {DayOfWeek::Sunday, DayOfWeek::Tuesday, DayOfWeek::Saturday});
        ASSERT_EQ(saved._dayIds.size(), 3u);
        EXPECT_TRUE(used.insert(saved._id).second);
        for (std::int32_t dayId : saved._dayIds) EXPECT_TRUE(used.insert(dayId).second) << dayId;
    }
    EXPECT_TRUE(SaveNew("no days")._dayIds.empty());
}

TEST_F(SaveManagerTest, EditingKeepsTheIdAndSwitchAndMovesToTheEnd) {
    const NotificationData first = SaveNew("call-1", {DayOfWeek::Monday});
    SetLocalTime(9, 1);
    const NotificationData second = SaveNew("call-2");
    NotificationData edited = first;
    // Switches off both the stored reservation and this copy, which is then handed in as the one
    // to edit.
    Manager().DisableNotification(edited);
    // Drops the cancel made by switching off, so the check below sees only what the edit does.
    notifications.calls.clear();

    SetLocalTime(9, 2);
    Manager().SaveNotification(&edited, "call-3", "renamed", {DayOfWeek::Tuesday, DayOfWeek::Thursday}, true, 12, 0);

    const std::vector<NotificationData> all = Manager().GetAllNotification();
    ASSERT_EQ(all.size(), 2u);
    // The edit renews the creation time to 9:02, which puts the reservation behind the one saved
    // at 9:01.
    EXPECT_EQ(all[0]._id, second._id);
    EXPECT_EQ(all[1]._id, first._id);
    EXPECT_FALSE(all[1]._isEnable);
    EXPECT_EQ(all[1]._contentsId, "call-3");
    EXPECT_EQ(all[1]._title, "renamed");
    EXPECT_EQ(all[1]._createTime, LocalMillis(9, 2));
    EXPECT_EQ(all[1]._dayIds.size(), 2u);
    // Day ids are drawn anew on an edit, while the reservation keeps its own id.
    EXPECT_NE(all[1]._dayIds[0], first._dayIds[0]);
    // The old notification is cancelled; the reservation is off, so nothing rings.
    EXPECT_EQ(notifications.calls, std::vector<std::string>{"Cancel(" + std::to_string(first._id) + ")"});
    EXPECT_EQ(Reloaded(), all);
}

TEST_F(SaveManagerTest, EditingAnEnabledReservationReschedulesIt) {
    const NotificationData first = SaveNew("call-1");
    notifications.calls.clear();
    Manager().SaveNotification(&first, "call-1", "again", {}, false, 8, 0);
    const std::string id = std::to_string(first._id);
    // Both calls use the same id, so the order matters: cancelling last would remove the
    // notification just scheduled.
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"Cancel(" + id + ")", "Schedule(" + id + ")"}));
    EXPECT_TRUE(Manager().GetNotification(first._id)->_isEnable);
}

TEST_F(SaveManagerTest, RemovingCancelsAndWritesOnlyWhenAsked) {
    const NotificationData kept = SaveNew("kept");
    const NotificationData removed = SaveNew("removed");
    notifications.calls.clear();

    Manager().RemoveNotification(123, true);  // no such reservation
    EXPECT_TRUE(notifications.calls.empty());

    Manager().RemoveNotification(removed._id, false);
    EXPECT_EQ(notifications.cancelled, std::vector<int>{removed._id});
    EXPECT_FALSE(Manager().GetNotification(removed._id).has_value());
    // The file still holds both reservations, and the new instance has read them back. That is why
    // the same id can be removed a second time below, now with writing.
    EXPECT_EQ(Reloaded().size(), 2u);  // not written

    Manager().RemoveNotification(removed._id, true);
    EXPECT_EQ(Reloaded(), std::vector<NotificationData>{kept});
}

TEST_F(SaveManagerTest, SwitchingOffAndOnWritesThenCancelsOrSchedules) {
    NotificationData data = SaveNew("call-1");
    notifications.calls.clear();
    const std::string id = std::to_string(data._id);

    // The caller's copy is updated along with the stored reservation, as the next two checks show.
    Manager().DisableNotification(data);
    EXPECT_FALSE(data._isEnable);
    EXPECT_FALSE(Reloaded()[0]._isEnable);
    // The reload in between added no call, so reading the file does not schedule anything by
    // itself.
    EXPECT_EQ(notifications.calls, std::vector<std::string>{"Cancel(" + id + ")"});

    // The settings screen switches on without actions: the tap still offers the call.
    Manager().EnableNotification(data, {});
    EXPECT_TRUE(data._isEnable);
    EXPECT_TRUE(Reloaded()[0]._isEnable);
    ASSERT_EQ(notifications.calls.back(), "Schedule(" + id + ")");
    ASSERT_EQ(notifications.scheduled.back().actions.size(), 1u);
    EXPECT_EQ(notifications.scheduled.back().actions[0].identifier, "call-1");
    EXPECT_EQ(notifications.scheduled.back().actions[0].handlerMethod, "RequestCall");
}

TEST_F(SaveManagerTest, DamagedReservationFileStartsEmptyAndIsKeptAside) {
    std::filesystem::create_directories(dataDirectory.Path() / "save");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the manager reads it.
    std::ofstream(dataDirectory.Path() / "save/notification") << "not a save file";
    EXPECT_TRUE(Manager().GetAllNotification().empty());
    // Saving after the damage writes a new file that holds only this reservation, next to the copy
    // set aside.
    SaveNew("call-1");
    EXPECT_EQ(Reloaded().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dataDirectory.Path() / "save/notification.corrupt"));
}

// The saves happen at 9:30, 9:10 and 9:20, so the expected order matches neither the order of
// saving nor its reverse.
TEST_F(SaveManagerTest, ReservationsAreListedOldestFirst) {
    SetLocalTime(9, 30);
    const NotificationData late = SaveNew("late");
    SetLocalTime(9, 10);
    const NotificationData early = SaveNew("early");
    SetLocalTime(9, 20);
    const NotificationData middle = SaveNew("middle");
    std::vector<std::int32_t> order;
    for (const NotificationData& data : Manager().GetAllNotification()) order.push_back(data._id);
    EXPECT_EQ(order, (std::vector<std::int32_t>{early._id, middle._id, late._id}));
}

}  // namespace
