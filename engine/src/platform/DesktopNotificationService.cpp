/*
 * Keeps scheduled notifications in a map by id, mirrored in a JSON file, and moves them to the
 * in-memory list of shown ones when they fall due. Nothing runs by itself: the owner calls Poll()
 * with the current time, which shows due entries and advances or removes them. Tap() takes a shown
 * notification off the list and passes its first action to the handler. Clock and weekday function
 * are supplied from outside.
 */
#include "engine/platform/DesktopNotificationService.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "platform/JsonFile.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

// The order matters: an index equals tm_wday, where Sunday is 0.
constexpr std::array<const char*, 7> kDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// The comparison is exact, including case, so "monday" is not a day.
std::optional<int> WeekdayOfName(const std::string& name) {
    for (std::size_t day = 0; day < kDayNames.size(); ++day) {
        if (name == kDayNames[day]) return static_cast<int>(day);
    }
    return std::nullopt;
}

// The result points into `days` and is valid only as long as that vector is unchanged; null means
// that every name is known.
const std::string* FirstUnknownDay(const std::vector<std::string>& days) {
    for (const auto& day : days) {
        if (!WeekdayOfName(day)) return &day;
    }
    return nullptr;
}

// An empty list means no restriction, so the notification shows on each weekday.
bool ShowsOn(const std::vector<std::string>& days, int weekday) {
    return days.empty() || std::any_of(days.begin(), days.end(), [weekday](const std::string& day) {
               return WeekdayOfName(day) == weekday;
           });
}

nlohmann::json ToJson(const NotificationAction& action) {
    return {{"identifier", action.identifier}, {"title", action.title},
            {"foreground", action.foreground}, {"gameObject", action.gameObject},
            {"handlerMethod", action.handlerMethod}};
}

// at() throws on a missing key, so an incomplete action is rejected instead of being filled with
// defaults.
NotificationAction ActionFromJson(const nlohmann::json& json) {
    NotificationAction action;
    json.at("identifier").get_to(action.identifier);
    json.at("title").get_to(action.title);
    json.at("foreground").get_to(action.foreground);
    json.at("gameObject").get_to(action.gameObject);
    json.at("handlerMethod").get_to(action.handlerMethod);
    return action;
}

nlohmann::json ToJson(const DesktopNotificationService::Scheduled& scheduled) {
    const NotificationRequest& request = scheduled.request;
    nlohmann::json actions = nlohmann::json::array();
    for (const auto& action : request.actions) actions.push_back(ToJson(action));
    return {{"next", scheduled.nextMillis},   {"id", request.id},
            {"channel", request.channel},     {"delay", request.delayMillis},
            {"repeat", request.repeatMillis}, {"title", request.title},
            {"message", request.message},     {"ticker", request.ticker},
            {"days", request.days},           {"sound", request.sound},
            {"vibrate", request.vibrate},     {"light", request.light},
            {"bgColor", request.bgColor},     {"smallIcon", request.smallIcon},
            {"largeIcon", request.largeIcon}, {"bundleName", request.bundleName},
            {"timeInfo", request.timeInfo},   {"actions", std::move(actions)}};
}

// Reads the keys that ToJson() writes; a new field has to be added to both, and at() then rejects
// files saved without it.
DesktopNotificationService::Scheduled ScheduledFromJson(const nlohmann::json& json) {
    DesktopNotificationService::Scheduled scheduled;
    NotificationRequest& request = scheduled.request;
    json.at("next").get_to(scheduled.nextMillis);
    json.at("id").get_to(request.id);
    json.at("channel").get_to(request.channel);
    json.at("delay").get_to(request.delayMillis);
    json.at("repeat").get_to(request.repeatMillis);
    json.at("title").get_to(request.title);
    json.at("message").get_to(request.message);
    json.at("ticker").get_to(request.ticker);
    json.at("days").get_to(request.days);
    json.at("sound").get_to(request.sound);
    json.at("vibrate").get_to(request.vibrate);
    json.at("light").get_to(request.light);
    json.at("bgColor").get_to(request.bgColor);
    json.at("smallIcon").get_to(request.smallIcon);
    json.at("largeIcon").get_to(request.largeIcon);
    json.at("bundleName").get_to(request.bundleName);
    json.at("timeInfo").get_to(request.timeInfo);
    for (const auto& action : json.at("actions")) request.actions.push_back(ActionFromJson(action));
    // The same limits as in Schedule(), so a loaded file cannot bring in entries that it would
    // refuse. Poll() depends on a repeat interval that is not negative.
    if (request.repeatMillis < 0) throw std::invalid_argument("a negative repeat interval");
    if (const std::string* day = FirstUnknownDay(request.days)) throw std::invalid_argument("unknown day " + *day);
    return scheduled;
}

}  // namespace

int DesktopNotificationService::LocalWeekday(std::int64_t utcMillis) {
    // Floor division, so moments before 1970 land on the right second.
    std::int64_t seconds = utcMillis / 1000;
    // Division truncates toward zero: -1 ms gives second 0 with remainder -1, and the correction
    // makes it -1, the last second of 1969 in UTC.
    if (utcMillis % 1000 < 0) --seconds;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_wday;
}

DesktopNotificationService::DesktopNotificationService(std::filesystem::path file, Clock now, WeekdayOf weekdayOf)
    : file_(std::move(file)), now_(std::move(now)), weekdayOf_(std::move(weekdayOf)) {
    detail::LoadJsonFile(file_, "notifications", [this](const nlohmann::json& document) {
        // Filled separately and moved over at the end, so an entry that throws halfway leaves
        // scheduled_ untouched.
        std::map<int, Scheduled> loaded;
        for (const auto& entry : document.at("notifications")) {
            Scheduled scheduled = ScheduledFromJson(entry);
            const int id = scheduled.request.id;
            // If an id occurs twice in the file, the later entry wins.
            loaded.insert_or_assign(id, std::move(scheduled));
        }
        scheduled_ = std::move(loaded);
    });
}

// Returns true only once the notification is both scheduled and saved. A request with an id
// already in use replaces the earlier one.
bool DesktopNotificationService::Schedule(const NotificationRequest& request) {
    if (request.repeatMillis < 0) {
        log::Warning("notification {0} not scheduled: the repeat interval {1} ms is negative", request.id,
                     request.repeatMillis);
        return false;
    }
    if (const std::string* day = FirstUnknownDay(request.days)) {
        log::Warning("notification {0} not scheduled: \"{1}\" is not a day name (Sunday … Saturday)", request.id,
                     *day);
        return false;
    }
    std::int64_t first = 0;
    // A negative delay counts as 0, which makes the notification due at the next Poll(). The sum
    // is checked because a huge delay would otherwise overflow.
    if (__builtin_add_overflow(now_(), std::max<std::int64_t>(request.delayMillis, 0), &first)) {
        log::Warning("notification {0} not scheduled: the delay {1} ms is too long", request.id, request.delayMillis);
        return false;
    }
    // The copy brings back an entry replaced under the same id if saving fails, so memory and file
    // do not drift apart.
    const std::map<int, Scheduled> before = scheduled_;
    scheduled_.insert_or_assign(request.id, Scheduled{request, first});
    if (!Persist()) {
        scheduled_ = before;
        return false;
    }
    return true;
}

void DesktopNotificationService::Cancel(int id) {
    RemoveShown(id);
    // Shown notifications are not part of the file, so it is rewritten only when a scheduled entry
    // was removed.
    if (scheduled_.erase(id) > 0) Persist();
}

void DesktopNotificationService::ClearShown() { shown_.clear(); }

void DesktopNotificationService::SetTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }

void DesktopNotificationService::Poll(std::int64_t nowMillis) {
    struct Due {
        std::int64_t occurrence;
        int id;
    };
    // Collected first, because the second loop erases entries from the map and needs them in order
    // of time, not of id.
    std::vector<Due> due;
    for (const auto& [id, scheduled] : scheduled_) {
        if (scheduled.nextMillis > nowMillis) continue;
        std::int64_t occurrence = scheduled.nextMillis;
        const std::int64_t repeat = scheduled.request.repeatMillis;
        // Skips to the latest missed occurrence, so a long pause yields one notification instead
        // of many. With next 1000, repeat 300 and now 1950, 950 / 300 is 3, which gives 1900; the
        // next one is then 2200.
        if (repeat > 0) occurrence += (nowMillis - occurrence) / repeat * repeat;
        due.push_back({occurrence, id});
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        // Oldest first, with the id deciding ties so that the order is fixed.
        return a.occurrence != b.occurrence ? a.occurrence < b.occurrence : a.id < b.id;
    });

    for (const Due& item : due) {
        const auto found = scheduled_.find(item.id);
        Scheduled& scheduled = found->second;
        // A day that is not listed suppresses only the display: a repeating entry still advances,
        // and a single one is removed without having been shown. This comes before the erase
        // below, which would invalidate `scheduled`.
        if (ShowsOn(scheduled.request.days, weekdayOf_(item.occurrence))) Show(scheduled.request, item.occurrence);
        const std::int64_t repeat = scheduled.request.repeatMillis;
        // An entry ends here if it does not repeat or if its next time no longer fits 64 bits.
        if (repeat == 0 || __builtin_add_overflow(item.occurrence, repeat, &scheduled.nextMillis)) {
            scheduled_.erase(found);
        }
    }
    // One save covers all due entries; if it fails, they have still been shown and advanced in
    // memory.
    Persist();
}

// Returns true only if the handler was called. Without a handler the notification stays shown, so
// it can be tapped again later.
bool DesktopNotificationService::Tap(int id) {
    const auto found = std::find_if(shown_.begin(), shown_.end(), [id](const Shown& shown) {
        return shown.request.id == id;
    });
    if (found == shown_.end()) {
        log::Warning("notification {0} tapped but it is not shown", id);
        return false;
    }
    if (!tapHandler_) {
        log::Warning("notification {0} tapped but nothing handles taps yet; it stays shown", id);
        return false;
    }
    // The actions are taken out before the entry is erased, and the entry is gone before the
    // handler runs, so a handler that changes shown_ does not disturb this call.
    std::vector<NotificationAction> actions = std::move(found->request.actions);
    shown_.erase(found);
    // A notification without actions is still dismissed by the tap.
    if (actions.empty()) return false;
    // The handler may schedule, cancel or tap again: hand over a copy that nothing here owns.
    const TapHandler handler = tapHandler_;
    handler(actions.front());
    return true;
}

std::vector<DesktopNotificationService::Scheduled> DesktopNotificationService::ScheduledNotifications() const {
    std::vector<Scheduled> all;
    for (const auto& [id, scheduled] : scheduled_) all.push_back(scheduled);
    return all;
}

// Writes the whole map each time. A FileError is logged and reported as false, leaving it to the
// caller whether to undo the change; only Schedule() does.
bool DesktopNotificationService::Persist() {
    nlohmann::json notifications = nlohmann::json::array();
    for (const auto& [id, scheduled] : scheduled_) notifications.push_back(ToJson(scheduled));
    try {
        detail::SaveJsonFile(file_, {{"notifications", std::move(notifications)}});
        return true;
    } catch (const FileError& error) {
        log::Error("notifications not saved: {0}. Check the free space and permissions of the data directory; "
                   "until a save succeeds, the changes are lost when the application closes",
                   error.what());
        return false;
    }
}

void DesktopNotificationService::Show(const NotificationRequest& request, std::int64_t dueMillis) {
    log::Info("Notification: {0} - {1}", request.title, request.message);
    // An id is shown at most once: the new notification replaces the old one and moves to the end
    // of the list.
    RemoveShown(request.id);
    shown_.push_back({request, dueMillis});
}

void DesktopNotificationService::RemoveShown(int id) {
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [id](const Shown& shown) { return shown.request.id == id; }),
                 shown_.end());
}

}  // namespace engine
