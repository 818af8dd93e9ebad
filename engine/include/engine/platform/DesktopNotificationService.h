#pragma once
// Local notifications on the desktop. The scheduled notifications are kept in a JSON file in
// the data directory, replaced atomically on every change, so they survive restarts. The host
// calls Poll() each frame with the current time: a due notification is shown (logged and kept
// in the shown list for the host's UI), then moved on by its repeat interval or dropped when it
// does not repeat. A repeating notification with days shows only on those days (local time);
// the occurrences on other days pass silently. After a pause in polling (the application was
// closed) only the latest missed occurrence counts, so a notification is shown at most once
// per Poll. Tap() is the user's tap on a shown notification: its first action goes to the tap
// handler. Main thread only.
#include "engine/platform/NotificationService.h"

#include <cstdint>
#include <filesystem>
#include <map>

namespace engine {

class DesktopNotificationService final : public NotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    // Milliseconds since 1970-01-01 UTC.
    using Clock = std::function<std::int64_t()>;
    // The day of the week (Sunday 0 … Saturday 6) of a moment, in the zone the days refer to.
    using WeekdayOf = std::function<int(std::int64_t utcMillis)>;

    struct Scheduled {
        NotificationRequest request;
        std::int64_t nextMillis = 0;  // when it is next due
    };
    struct Shown {
        NotificationRequest request;
        std::int64_t dueMillis = 0;  // the occurrence it was shown for
    };

    // The day of the week of a moment in the device's local time zone.
    static int LocalWeekday(std::int64_t utcMillis);

    // Loads the notifications kept in `file` (a damaged file is logged, moved aside to
    // "<name>.corrupt", and the service starts empty). `now` answers the time for Schedule().
    DesktopNotificationService(std::filesystem::path file, Clock now, WeekdayOf weekdayOf = LocalWeekday);

    // Replaces any notification with the same id; first due at now + delayMillis (a negative
    // delay counts as zero). False, with a warning, for a negative repeat or an unknown day
    // name ("Sunday" … "Saturday"); false, with the old state kept, when the file cannot be
    // written.
    bool Schedule(const NotificationRequest& request) override;
    // Drops the scheduled notification and removes it from the shown list.
    void Cancel(int id) override;
    void ClearShown() override;
    void SetTapHandler(TapHandler handler) override;

    void Poll(std::int64_t nowMillis);
    // The user tapped the shown notification `id`: it leaves the shown list and its first
    // action goes to the tap handler. False (and nothing changes) when no such notification is
    // shown or no handler is set; false after removing it when it has no action.
    bool Tap(int id);

    const std::vector<Shown>& ShownNotifications() const { return shown_; }
    // In id order.
    std::vector<Scheduled> ScheduledNotifications() const;

private:
    bool Persist();
    void Show(const NotificationRequest& request, std::int64_t dueMillis);
    void RemoveShown(int id);

    std::filesystem::path file_;
    Clock now_;
    WeekdayOf weekdayOf_;
    std::map<int, Scheduled> scheduled_;
    std::vector<Shown> shown_;
    TapHandler tapHandler_;
};

}  // namespace engine
