/*
 * Keeps simple settings in the platform's preference store and the call reservations in a save
 * file. The constructor loads the reservations into _notifications; later changes go to that
 * table, to the file, which is rewritten whole, and to LocalNotificationManager, which handles the
 * device side. These three have to be changed together. Settings take another path: their setters
 * write to the store, and Save is a separate call on it.
 */
#include "persist/SaveManager.h"

#include "core/FileConstants.h"
#include "core/TimeUtil.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "core/VxFunction.h"
#include "platform/FirebaseManager.h"
#include "reserve/LocalNotificationManager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::LocalNotificationAction;
using VxLocalNotification::LocalNotificationManager;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTable;
using VxLocalNotification::NotificationTime;

namespace {

// Asks the platform on every call instead of keeping the pointer, so the store only has to be
// installed before the first setting is used.
engine::PreferenceStore& Preferences() {
    engine::PreferenceStore* store = engine::Platform().preferences;
    if (store == nullptr) throw std::logic_error("no preference store is installed: the host installs one at start");
    return *store;
}

void SetFlag(const char* key, bool value) { Preferences().SetInt(key, value ? 1 : 0); }

// Only a stored 1 counts as true. defaultValue is the number assumed for a missing key, so passing
// 1 makes a setting start switched on.
bool GetFlag(const char* key, int defaultValue) { return Preferences().GetInt(key, defaultValue) == 1; }

bool Contains(const std::vector<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The tap action of a reservation: the main screen offers the reserved call.
LocalNotificationAction CallAction(const NotificationData& data) {
    return {data._contentsId, data._title, true, SaveManager::kCallTarget, SaveManager::kCallHandler};
}

}  // namespace

// One generator for all GeneratorId objects, created on first use and seeded from the low 32 bits
// of the clock. Later calls continue the same sequence.
std::mt19937& SaveManager::GeneratorId::Random() {
    static std::mt19937 random(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}

void SaveManager::GeneratorId::SeedForTesting(std::uint32_t seed) { Random().seed(seed); }

// The predicate answers true for an id that is already taken. The list is searched from the start
// for each candidate.
std::int32_t SaveManager::GeneratorId::Next(const std::vector<std::int32_t>& generatedList) {
    return Draw([&](std::int32_t id) { return Contains(generatedList, id); });
}

SaveManager::SaveManager() { LoadNotification(); }

void SaveManager::SetAgreeement(bool agreement) { SetFlag(AGREEMENT_INT, agreement); }
bool SaveManager::GetIsAgreement() const { return GetFlag(AGREEMENT_INT, 0); }
void SaveManager::SetStarted(bool started) { SetFlag(STARTED_INT, started); }
bool SaveManager::GetIsStarted() const { return GetFlag(STARTED_INT, 0); }

void SaveManager::SetPush(bool enable) {
    // Comes before the flag is stored, so if this call throws, the saved setting keeps its old
    // value.
    FirebaseManager::Instance().SetNotification(enable);
    SetFlag(PUSH_INT, enable);
}
// The default of 1 means push counts as enabled until a choice has been stored.
bool SaveManager::GetIsPush() const { return GetFlag(PUSH_INT, 1); }

void SaveManager::SetBackgroudMute(bool muted) { SetFlag(BACKGROUND_MUTE_INT, muted); }
bool SaveManager::GetIsBackgroundMuted() const { return GetFlag(BACKGROUND_MUTE_INT, 1); }
void SaveManager::SetCameraRefusalShown(bool shown) { SetFlag(CAMERA_REFUSAL_SHOWN, shown); }
bool SaveManager::GetIsCameraRefusalShown() const { return GetFlag(CAMERA_REFUSAL_SHOWN, 0); }
void SaveManager::SetShowTutorial(bool isShow) { SetFlag(SHOW_TUTORIAL, isShow); }
bool SaveManager::GetIsShowTutorial() const { return GetFlag(SHOW_TUTORIAL, 0); }
void SaveManager::SetShowStraightCallInfo(bool isShow) { SetFlag(SHOW_STRAIGHT_CALL_INFO, isShow); }
bool SaveManager::GetIsShowStraightCall() const { return GetFlag(SHOW_STRAIGHT_CALL_INFO, 0); }
void SaveManager::SetEventNoSeeDate(std::string_view date) { Preferences().SetString(EVENT_NO_SEE_DATE, date); }
std::string SaveManager::GetEventNoSeeDate() const { return Preferences().GetString(EVENT_NO_SEE_DATE, ""); }
void SaveManager::Save() { Preferences().Save(); }

std::vector<NotificationData> SaveManager::GetAllNotification() const {
    std::vector<NotificationData> all;
    all.reserve(_notifications.size());
    for (const auto& [id, data] : _notifications) all.push_back(data);
    // A stable sort, oldest first: reservations created in the same millisecond keep the order in
    // which the table lists them. The result is a copy, so changing it does not affect the table.
    std::stable_sort(all.begin(), all.end(),
                     [](const NotificationData& a, const NotificationData& b) { return a._createTime < b._createTime; });
    return all;
}

std::optional<NotificationData> SaveManager::GetNotification(std::int32_t id) const {
    const auto found = _notifications.find(id);
    if (found == _notifications.end()) return std::nullopt;
    return found->second;
}

// Returns the reservations' own ids without their day ids. SaveNotification adds those itself
// before it draws new ones.
std::vector<std::int32_t> SaveManager::GetNotificationIds() const {
    std::vector<std::int32_t> ids;
    ids.reserve(_notifications.size());
    for (const auto& entry : _notifications) ids.push_back(entry.first);
    return ids;
}

std::int32_t SaveManager::GetGeneratorId(const std::vector<std::int32_t>& generatedList) {
    return _generatorId.Next(generatedList);
}

void SaveManager::SaveNotification(const NotificationData* data, const std::string& contentsId, const std::string& title,
                                   const std::vector<DayOfWeek>& days, bool amOrPm, std::int32_t hour,
                                   std::int32_t minute) {
    // Every id in use, day ids included: each one names a device notification.
    std::vector<std::int32_t> generatedList = GetNotificationIds();
    for (const auto& entry : _notifications)
        generatedList.insert(generatedList.end(), entry.second._dayIds.begin(), entry.second._dayIds.end());

    NotificationData record;
    record._isEnable = true;
    // With `data` an existing reservation is replaced: its id and on/off state carry over, and the
    // rest comes from the arguments. Without it, a new reservation gets a fresh id and starts
    // enabled.
    if (data != nullptr) {
        record._id = data->_id;
        record._isEnable = data->_isEnable;
    } else {
        record._id = GetGeneratorId(generatedList);
    }
    record._contentsId = contentsId;
    record._title = title;
    record._ticker = title;
    record._message = LocalNotificationManager::_defaultMessage;
    record._days = days;
    record._time = NotificationTime(amOrPm, hour, minute);
    // Renewed on an edit as well, so GetAllNotification sorts an edited reservation by the time of
    // its last change.
    record._createTime = TimeUtil::GetCurrentTimeMillis();

    // The record's own id joins the list before day ids are drawn, and each day id joins it in
    // turn. With id 5 and two days, the first draw must avoid 5, and if it gives 8, the second
    // must avoid both. An edit also avoids the old day ids, which are still in the list.
    generatedList.push_back(record._id);
    for (std::size_t day = 0; day < record._days.size(); ++day) {
        const std::int32_t dayId = GetGeneratorId(generatedList);
        generatedList.push_back(dayId);
        record.AddDayIds(dayId);
    }

    // Takes the old version off the device while its day ids are still known from the table. It
    // does nothing for a new id. Saving is left to the end, so the file is not written in between
    // without the reservation.
    RemoveNotification(record._id, false);
    // A reservation that stays switched off must not ring; switching it on schedules it.
    if (record._isEnable) {
        LocalNotificationManager::Instance().ApplyNotification(record, {CallAction(record)});
    }
    // The key is still intact here: std::move is only a cast, and the record is emptied by the
    // assignment that follows. Scheduling needs the full record and therefore comes earlier.
    _notifications[record._id] = std::move(record);
    SaveNotification();
}

void SaveManager::RemoveNotification(std::int32_t notificationId, bool autoSave) {
    const auto found = _notifications.find(notificationId);
    // An unknown id changes nothing and causes no save.
    if (found == _notifications.end()) return;
    // Must precede the erase, which destroys the record that is passed here.
    LocalNotificationManager::Instance().RemoveNotification(found->second);
    _notifications.erase(found);
    if (autoSave) SaveNotification();
}

void SaveManager::EnableNotification(NotificationData& data, const std::vector<LocalNotificationAction>& actions) {
    data._isEnable = true;
    const auto stored = _notifications.find(data._id);
    // `data` belongs to the caller and may be a copy from GetNotification, so the table's record
    // is updated separately. Without this the file would keep the old state.
    if (stored != _notifications.end()) stored->second._isEnable = true;
    SaveNotification();
    // Without actions a tap would only open the application; it should offer the call.
    LocalNotificationManager::Instance().ApplyNotification(data, actions.empty() ? std::vector{CallAction(data)} : actions);
}

void SaveManager::DisableNotification(NotificationData& data) {
    data._isEnable = false;
    const auto stored = _notifications.find(data._id);
    // The reservation stays in the table and the file, only switched off, so it can be enabled
    // again later. RemoveNotification by id drops it entirely.
    if (stored != _notifications.end()) stored->second._isEnable = false;
    SaveNotification();
    LocalNotificationManager::Instance().RemoveNotification(data);
}

void SaveManager::SaveNotification() { VxFunction::SaveData(FileConstants::_notificationFile, _notifications); }

void SaveManager::LoadNotification() {
    bool loadSuccess = false;
    // If nothing could be loaded, the table starts out empty and the constructor still completes.
    _notifications = VxFunction::LoadData<NotificationTable>(FileConstants::_notificationFile, loadSuccess)
                         .value_or(NotificationTable{});
}
