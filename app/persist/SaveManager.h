#pragma once
// The user's small settings (in the engine's preference store) and the call reservations (in
// "save/notification"). Every change of a reservation writes the whole file and schedules or
// cancels the matching device notification. Main thread only.
#include "core/Singleton.h"
#include "persist/NotificationData.h"
#include "reserve/LocalNotificationAction.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class SaveManager : public Singleton<SaveManager> {
public:
    // Preference keys; the integer values are 0 or 1.
    static constexpr const char* AGREEMENT_INT = "agreement";
    static constexpr const char* STARTED_INT = "started";
    static constexpr const char* PUSH_INT = "push";
    static constexpr const char* BACKGROUND_MUTE_INT = "background";
    static constexpr const char* SHOW_TUTORIAL = "show_tutorial";
    static constexpr const char* SHOW_STRAIGHT_CALL_INFO = "straight_call_info";
    static constexpr const char* EVENT_NO_SEE_DATE = "event_no_see_date";
    // The parent has been told once that the camera was refused (the boot tells it only once).
    static constexpr const char* CAMERA_REFUSAL_SHOWN = "camera_refusal_shown";

    // Draws reservation and request ids: uniformly random in 0 .. 1,073,741,822. One random
    // generator shared by all, seeded from the clock when first used.
    class GeneratorId {
    public:
        static constexpr std::int32_t kUpperBound = 1'073'741'823;  // 2^30 - 1, excluded

        // A random id not contained in `generatedList`.
        std::int32_t Next(const std::vector<std::int32_t>& generatedList);
        // The same against any set of ids with contains(), for callers that draw many.
        template <class IdSet>
        std::int32_t Next(const IdSet& generatedList) {
            return Draw([&](std::int32_t id) { return generatedList.contains(id); });
        }
        // Replaces the shared generator by one with a fixed seed.
        static void SeedForTesting(std::uint32_t seed);

    private:
        static std::mt19937& Random();
        // Draws ids until one is not `taken`.
        template <class Taken>
        static std::int32_t Draw(const Taken& taken) {
            std::uniform_int_distribution<std::int32_t> distribution(0, kUpperBound - 1);
            std::int32_t id = 0;
            do {
                id = distribution(Random());
            } while (taken(id));
            return id;
        }
    };

    // Creates an empty table and loads "save/notification" (missing: empty).
    SaveManager();

    // Preferences: each setter writes the store at once; Save() flushes it to disk.
    void SetAgreeement(bool agreement);
    bool GetIsAgreement() const;
    void SetStarted(bool started);
    bool GetIsStarted() const;
    // Tells the push service first, then stores the switch.
    void SetPush(bool enable);
    bool GetIsPush() const;
    // True means the background music plays.
    void SetBackgroudMute(bool muted);
    bool GetIsBackgroundMuted() const;
    void SetShowTutorial(bool isShow);
    bool GetIsShowTutorial() const;
    void SetCameraRefusalShown(bool shown);
    bool GetIsCameraRefusalShown() const;
    void SetShowStraightCallInfo(bool isShow);
    bool GetIsShowStraightCall() const;
    void SetEventNoSeeDate(std::string_view date);
    std::string GetEventNoSeeDate() const;
    void Save();

    // All reservations, oldest _createTime first.
    std::vector<VxLocalNotification::NotificationData> GetAllNotification() const;
    std::optional<VxLocalNotification::NotificationData> GetNotification(std::int32_t id) const;
    std::vector<std::int32_t> GetNotificationIds() const;
    std::int32_t GetGeneratorId(const std::vector<std::int32_t>& generatedList);
    // The same against any set of ids with contains(), for callers that draw many ids (a
    // template, so that a braced list still means the vector).
    template <class IdSet>
        requires requires(const IdSet& set, std::int32_t id) {
            { set.contains(id) } -> std::convertible_to<bool>;
        }
    std::int32_t GetGeneratorId(const IdSet& generatedList) {
        return _generatorId.Next(generatedList);
    }

    // Creates a reservation (`data` null) or replaces the one being edited (keeping its id and
    // its switch), schedules its notification and writes the file. An edited reservation gets
    // new day ids and a new _createTime. `days` empty: no repeating days.
    void SaveNotification(const VxLocalNotification::NotificationData* data, const std::string& contentsId,
                          const std::string& title, const std::vector<VxLocalNotification::DayOfWeek>& days,
                          bool amOrPm, std::int32_t hour, std::int32_t minute);
    // Cancels and drops the reservation, if there is one; writes the file when autoSave.
    void RemoveNotification(std::int32_t notificationId, bool autoSave);
    // Switch a reservation on or off: `data` and the stored record with its id change, the
    // file is written, then its notification is scheduled or cancelled. Switched on without
    // actions, the notification gets the reservation's call action.
    void EnableNotification(VxLocalNotification::NotificationData& data,
                            const std::vector<VxLocalNotification::LocalNotificationAction>& actions);
    void DisableNotification(VxLocalNotification::NotificationData& data);
    // Writes the table to "save/notification".
    void SaveNotification();
    // Reads the table from "save/notification" (empty when the file is missing).
    void LoadNotification();
    // Nothing to release: every change is on disk already.
    void Release() {}

    // Where a tapped reservation is delivered: the main screen's call entry.
    static constexpr const char* kCallTarget = "MainCanvas";
    static constexpr const char* kCallHandler = "RequestCall";

private:
    VxLocalNotification::NotificationTable _notifications;
    GeneratorId _generatorId;
};
