/*
 * Drives the notification service with a clock the tests set by hand and explicit Poll calls, so
 * no test waits for real time. A request is scheduled relative to that clock, Poll moves what is
 * due into the shown list, and Tap or Cancel takes it out again. The service keeps its schedule in
 * a file in a temporary folder, and opening another service on that file stands for a restart.
 * Tests on refusals, failed writes and damaged files check both the schedule in memory and the
 * file.
 */
#include "engine/platform/DesktopNotificationService.h"

#include "engine/core/Log.h"

#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

using engine::DesktopNotificationService;
using engine::LogLevel;
using engine::NotificationAction;
using engine::NotificationRequest;

namespace {

// Times are in milliseconds, as the service takes them.
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;
// Day 0, 1970-01-01, was a Thursday, so day 4 is the first Monday. Starting at a midnight lets 19
// * kHour read as 19:00.
constexpr std::int64_t kMonday = 4 * kDay;  // 1970-01-05 00:00 UTC

// The tests' days are UTC days, so they do not depend on the machine's zone.
int UtcWeekday(std::int64_t utcMillis) {
    // Rounds down for times before 1970 as well: -1 gives day -1, where plain division would give
    // day 0 and the wrong weekday.
    const std::int64_t days = utcMillis >= 0 ? utcMillis / kDay : (utcMillis - kDay + 1) / kDay;
    // Sunday is 0 and day 0 a Thursday, hence the 4. The second modulo lifts negative remainders
    // into 0 to 6: day -5 gives -1, then 6, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// Builds a fully filled request, so that a field lost in saving shows up when requests are
// compared. The delay counts from the service's clock and a repeat of 0 means once. The id goes
// into the title and the action, which lets a test tell from either one which request it got.
NotificationRequest Request(int id, std::int64_t delay, std::int64_t repeat = 0, std::vector<std::string> days = {}) {
    NotificationRequest request;
    request.id = id;
    request.channel = "com.example.dalbo";
    request.delayMillis = delay;
    request.repeatMillis = repeat;
    request.title = "Dalbo " + std::to_string(id);
    request.message = "달보에게 전화가 왔어요!";
    request.ticker = request.title;
    request.days = std::move(days);
    request.bgColor = 0x0000FF;
    request.bundleName = "com.example.dalbo";
    request.timeInfo = "19,0";
    request.actions.push_back({"call-" + std::to_string(id), request.title, true, "MainCanvas", "RequestCall"});
    return request;
}

// Owns the folder, the clock and the service under test, which starts at Monday 00:00 UTC with no
// file yet.
class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    // The clock reads now_ through this on each call, so a test moves the time by assigning now_.
    // Calling Open again gives a second service on the same file.
    std::unique_ptr<DesktopNotificationService> Open() {
        return std::make_unique<DesktopNotificationService>(File(), [this] { return now_; }, UtcWeekday);
    }
    std::filesystem::path File() const { return folder_ / DesktopNotificationService::kFileName; }
    std::vector<int> ShownIds() const {
        std::vector<int> ids;
        for (const auto& shown : service_->ShownNotifications()) ids.push_back(shown.request.id);
        return ids;
    }

    // The order of these members matters: service_ is initialised by Open, which already uses
    // folder_, so it has to come last. It is also destroyed first, while the folder still exists.
    TempDirectory folder_;
    std::int64_t now_ = kMonday;
    std::unique_ptr<DesktopNotificationService> service_ = Open();
};

TEST_F(DesktopNotificationServiceTest, AOneShotNotificationShowsOnceWhenDue) {
    ASSERT_TRUE(service_->Schedule(Request(1, 5000)));
    engine::LogCapture log;

    // One millisecond early shows nothing; the due time itself, polled next, already counts.
    service_->Poll(kMonday + 4999);
    EXPECT_TRUE(service_->ShownNotifications().empty());

    service_->Poll(kMonday + 5000);
    EXPECT_EQ(ShownIds(), std::vector<int>{1});
    EXPECT_EQ(service_->ShownNotifications()[0].dueMillis, kMonday + 5000);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Notification: Dalbo 1 - 달보에게 전화가 왔어요!"});
    EXPECT_TRUE(service_->ScheduledNotifications().empty());

    // The shown list is emptied first, so a second showing a day later could not hide behind the
    // first.
    service_->ClearShown();
    service_->Poll(kMonday + kDay);
    EXPECT_TRUE(service_->ShownNotifications().empty());
}

TEST_F(DesktopNotificationServiceTest, ARepeatingNotificationShowsOnlyOnItsDays) {
    ASSERT_TRUE(service_->Schedule(Request(1, 19 * kHour, kDay, {"Wednesday", "Monday"})));
    // The request lists Wednesday before Monday, so the order of its day names must not matter.
    const bool expected[] = {true, false, true, false, false, false, false, true};  // Monday … next Monday
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        const std::int64_t dueAt = kMonday + day * kDay + 19 * kHour;
        // Polling just before and exactly at 19:00 pins the showing to that instant on each of the
        // eight days.
        service_->Poll(dueAt - 1);
        EXPECT_TRUE(service_->ShownNotifications().empty());
        service_->Poll(dueAt);
        EXPECT_EQ(service_->ShownNotifications().size(), expected[day] ? 1u : 0u);
        ASSERT_EQ(service_->ScheduledNotifications().size(), 1u) << "keeps repeating";
        // The next time moves on by one repeat even on a day that is not listed. On Tuesday
        // nothing shows, yet the entry advances to Wednesday 19:00, where it does show.
        EXPECT_EQ(service_->ScheduledNotifications()[0].nextMillis, dueAt + kDay);
        service_->ClearShown();
    }
}

TEST_F(DesktopNotificationServiceTest, AfterAPauseOnlyTheLatestMissedOccurrenceShows) {
    ASSERT_TRUE(service_->Schedule(Request(1, 19 * kHour, kDay)));
    engine::LogCapture log;

    // Monday, Tuesday and Wednesday 19:00 have all passed unpolled by now. Only Wednesday's is
    // shown and logged, and the next time is Thursday 19:00, still on the original grid and not a
    // day after this poll.
    service_->Poll(kMonday + 3 * kDay + 10 * kHour);  // Thursday morning

    ASSERT_EQ(ShownIds(), std::vector<int>{1});
    EXPECT_EQ(service_->ShownNotifications()[0].dueMillis, kMonday + 2 * kDay + 19 * kHour);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(service_->ScheduledNotifications()[0].nextMillis, kMonday + 3 * kDay + 19 * kHour);
}

TEST_F(DesktopNotificationServiceTest, SeveralDueAtOnceShowInTheOrderOfTheirTimes) {
    ASSERT_TRUE(service_->Schedule(Request(1, 2000)));
    ASSERT_TRUE(service_->Schedule(Request(2, 1000)));
    ASSERT_TRUE(service_->Schedule(Request(3, -50)));  // a delay in the past is due at once
    service_->Poll(kMonday + 3000);
    // Due times are -50, 1000 and 2000 after Monday, the reverse of the order in which the
    // requests were scheduled.
    EXPECT_EQ(ShownIds(), (std::vector<int>{3, 2, 1}));
}

TEST_F(DesktopNotificationServiceTest, ScheduleReplacesByIdAndCancelRemoves) {
    ASSERT_TRUE(service_->Schedule(Request(1, 1000)));
    // Same id but a later time: if the first request had survived, the poll at 1000 would show it.
    NotificationRequest replacement = Request(1, 5000);
    replacement.title = "Replaced";
    ASSERT_TRUE(service_->Schedule(replacement));
    ASSERT_TRUE(service_->Schedule(Request(2, 5000)));

    service_->Poll(kMonday + 1000);
    EXPECT_TRUE(service_->ShownNotifications().empty());
    service_->Poll(kMonday + 5000);
    ASSERT_EQ(ShownIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(service_->ShownNotifications()[0].request.title, "Replaced");

    ASSERT_TRUE(service_->Schedule(Request(3, 1000)));
    // One call covers both lists: 1 has already been shown, 3 is still waiting, and 99 is in
    // neither and changes nothing.
    service_->Cancel(1);  // shown
    service_->Cancel(3);  // scheduled
    service_->Cancel(99);
    EXPECT_EQ(ShownIds(), std::vector<int>{2});
    service_->Poll(kMonday + kDay);
    EXPECT_EQ(ShownIds(), std::vector<int>{2});
    // A fresh service reads the same file and finds nothing, so shown and cancelled entries have
    // left the disk as well as memory.
    EXPECT_TRUE(DesktopNotificationService(File(), [] { return 0; }, UtcWeekday).ScheduledNotifications().empty());
}

TEST_F(DesktopNotificationServiceTest, ScheduledNotificationsSurviveARestart) {
    ASSERT_TRUE(service_->Schedule(Request(1, 19 * kHour, kDay, {"Monday", "Friday"})));
    ASSERT_TRUE(service_->Schedule(Request(2, 2 * kDay)));
    // Tuesday is not among its days, but the stored time still advances by one repeat, and that
    // moved time is what the restart must bring back.
    service_->Poll(kMonday + 19 * kHour);  // moves the first one on to Tuesday
    const auto before = service_->ScheduledNotifications();

    // The old service is gone before the new one opens the file. The clock then stands at 20:00,
    // so a delay counted afresh from the restart would put the second request 20 hours too late.
    service_.reset();
    now_ = kMonday + 20 * kHour;
    service_ = Open();

    const auto after = service_->ScheduledNotifications();
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].request, before[i].request);
        EXPECT_EQ(after[i].nextMillis, before[i].nextMillis);
    }
    EXPECT_EQ(after[0].nextMillis, kMonday + kDay + 19 * kHour);
    EXPECT_EQ(after[1].nextMillis, kMonday + 2 * kDay) << "the first time stays absolute across the restart";
    // The first request's Tuesday 19:00 falls due here too, but Tuesday is not one of its days.
    // Its Monday showing is not back either, since the list of shown notifications starts empty
    // after a restart.
    service_->Poll(kMonday + 2 * kDay);
    EXPECT_EQ(ShownIds(), std::vector<int>{2});
}

TEST_F(DesktopNotificationServiceTest, RefusesRequestsItCannotKeep) {
    struct Case {
        const char* what;
        NotificationRequest request;
    };
    // In the last case, adding the clock's Monday to INT64_MAX would overflow, so the request has
    // to be refused before a due time exists.
    const Case cases[] = {
        {"negative repeat", Request(1, 1000, -1)},
        {"unknown day", Request(2, 1000, kDay, {"Monday", "Funday"})},
        {"day in lower case", Request(3, 1000, kDay, {"monday"})},
        {"delay beyond the clock", Request(4, INT64_MAX)},
    };
    for (const Case& test : cases) {
        // A new capture per case, so a warning from an earlier case cannot satisfy a later one.
        engine::LogCapture log;
        EXPECT_FALSE(service_->Schedule(test.request)) << test.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not scheduled")) << test.what;
    }
    EXPECT_TRUE(service_->ScheduledNotifications().empty());
    // Neither opening the service nor a refused request creates the file.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(DesktopNotificationServiceTest, AScheduleThatCannotBeWrittenChangesNothing) {
    ASSERT_TRUE(service_->Schedule(Request(1, 1000)));
    const std::string saved = ReadFile(File());
    // Uses the id of the saved request, so a success would replace it. The test needs that to tell
    // an undone replacement from an addition that failed.
    NotificationRequest huge = Request(1, 9000);
    // 2 << 20 is 2,097,152 characters, twice the limit of 1,048,576 bytes set below, so the write
    // cannot complete.
    huge.message = std::string(2 << 20, 'x');
    engine::LogCapture log;
    {
        // The inner block confines the limit to this one call; the checks after it run without it.
        FileSizeLimit limit(1 << 20);
        EXPECT_FALSE(service_->Schedule(huge));
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "notifications not saved"));
    EXPECT_EQ(ReadFile(File()), saved);
    ASSERT_EQ(service_->ScheduledNotifications().size(), 1u);
    // The old request is back under its id in memory, matching the unchanged file.
    EXPECT_EQ(service_->ScheduledNotifications()[0].request, Request(1, 1000));
}

TEST_F(DesktopNotificationServiceTest, ADamagedFileIsSetAsideAndTheServiceStartsEmpty) {
    // Four kinds of damage: no JSON at all, no list, an entry with most of its fields absent, and
    // a list of the wrong type.
    const std::string cases[] = {
        "not json",
        "{}",
        "{\"notifications\": [{\"id\": 1, \"next\": 5}]}",
        "{\"notifications\": 3}",
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        WriteFile(File(), content);
        engine::LogCapture log;
        const auto service = Open();
        EXPECT_TRUE(service->ScheduledNotifications().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        // The damaged text is kept under a second name. Each round finds its own content there, so
        // a later damaged file takes the place of an earlier one.
        EXPECT_EQ(ReadFile(File().string() + ".corrupt"), content);
    }
    // A file whose entry names an unknown day is damaged too.
    ASSERT_TRUE(service_->Schedule(Request(1, 1000, kDay, {"Monday"})));
    // Starts from a file the service wrote itself, so the misspelt day is the only thing wrong
    // with it.
    std::string text = ReadFile(File());
    text.replace(text.find("Monday"), 6, "Mooday");
    WriteFile(File(), text);
    EXPECT_TRUE(Open()->ScheduledNotifications().empty());
}

// Adds a record of the actions that reached the tap handler.
class NotificationTapTest : public DesktopNotificationServiceTest {
protected:
    // Leaves two notifications shown: 1 with an action and 2 without one. No handler is set, so
    // each test decides that for itself.
    void ShowAll() {
        ASSERT_TRUE(service_->Schedule(Request(1, 1000)));
        NotificationRequest silent = Request(2, 1000);
        silent.actions.clear();
        ASSERT_TRUE(service_->Schedule(silent));
        service_->Poll(kMonday + 1000);
        ASSERT_EQ(ShownIds(), (std::vector<int>{1, 2}));
    }
    std::vector<NotificationAction> tapped_;
};

TEST_F(NotificationTapTest, ATapHandsTheFirstActionToTheHandlerAndDismisses) {
    // A delay of 0 is due at the current time, so the poll at kMonday already shows it.
    NotificationRequest twoActions = Request(5, 0);
    twoActions.actions.push_back({"other", "Other", false, "Elsewhere", "Nothing"});
    ASSERT_TRUE(service_->Schedule(twoActions));
    service_->Poll(kMonday);
    service_->SetTapHandler([this](const NotificationAction& action) { tapped_.push_back(action); });

    EXPECT_TRUE(service_->Tap(5));

    ASSERT_EQ(tapped_.size(), 1u);
    EXPECT_EQ(tapped_[0], (NotificationAction{"call-5", "Dalbo 5", true, "MainCanvas", "RequestCall"}));
    EXPECT_TRUE(service_->ShownNotifications().empty());
    EXPECT_FALSE(service_->Tap(5)) << "already dismissed";
}

TEST_F(NotificationTapTest, WithoutAHandlerTheNotificationStaysShown) {
    ShowAll();
    engine::LogCapture log;
    // False here means the tap was not handled, and the notification remains so that it can be
    // tapped again later.
    EXPECT_FALSE(service_->Tap(1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing handles taps"));
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2}));
}

TEST_F(NotificationTapTest, ATapOnANotificationWithoutActionOnlyDismissesIt) {
    ShowAll();
    service_->SetTapHandler([this](const NotificationAction& action) { tapped_.push_back(action); });
    // Also false, because no action was handed over, but this one is dismissed. The unknown id 42
    // likewise gives false and leaves the list as it is.
    EXPECT_FALSE(service_->Tap(2));
    EXPECT_FALSE(service_->Tap(42));
    EXPECT_TRUE(tapped_.empty());
    EXPECT_EQ(ShownIds(), std::vector<int>{1});
}

TEST_F(NotificationTapTest, TheHandlerMayChangeTheServiceItself) {
    ShowAll();
    // The handler empties the list its notification came from, adds to the schedule and removes
    // itself, all while Tap is still running. Tap therefore must not depend on its place in the
    // list or on the stored handler once the call has begun.
    service_->SetTapHandler([this](const NotificationAction& action) {
        tapped_.push_back(action);
        service_->ClearShown();
        service_->Schedule(Request(7, 1000));
        service_->SetTapHandler(nullptr);
    });
    EXPECT_TRUE(service_->Tap(1));
    EXPECT_EQ(tapped_.size(), 1u);
    EXPECT_TRUE(service_->ShownNotifications().empty());
    // The request scheduled from inside the handler is kept.
    EXPECT_EQ(service_->ScheduledNotifications().size(), 1u);
}

TEST(LocalWeekday, UsesTheDevicesTimeZone) {
    const char* previous = std::getenv("TZ");
    // Copied at once, because setenv below may invalidate the pointer getenv returned. Later on,
    // previous serves only to tell an unset variable from an empty one.
    const std::string saved = previous ? previous : "";
    struct Case {
        const char* zone;
        std::int64_t utcMillis;
        int weekday;
    };
    // POSIX zone strings count hours west of Greenwich as positive, so KST-9 is nine hours ahead
    // of UTC: Sunday 20:00 UTC becomes Monday 05:00. Weekdays start at Sunday as 0.
    const Case cases[] = {
        {"UTC0", kMonday - 4 * kHour, 0},   // Sunday 20:00 in London's winter
        {"KST-9", kMonday - 4 * kHour, 1},  // already Monday 05:00 in Seoul
        {"UTC0", -1, 3},                    // 1969-12-31 23:59:59.999, a Wednesday
    };
    for (const Case& test : cases) {
        setenv("TZ", test.zone, 1);
        // The C library picks up the changed TZ through tzset; without it, conversions could go on
        // using the previous zone.
        tzset();
        EXPECT_EQ(DesktopNotificationService::LocalWeekday(test.utcMillis), test.weekday) << test.zone;
    }
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was unset is removed again, since an empty TZ is not the same as none.
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
