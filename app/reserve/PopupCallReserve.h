#pragma once
// The popup in which a parent reserves a call: one downloaded call (a category chooser, then a
// call chooser of "CallReserveCategoryItem" items), a.m./p.m., hour and five-minute steps, and
// seven day toggles. Saving stores and schedules it (SaveManager::SaveNotification) unless it
// clashes with another switched-on reservation at the same time on one of the same days. An
// edited reservation opens with its call, days and time as stored, and saving it unchanged
// leaves it as it is. ClickConfirm (after a save) or ClickCancel is raised when the closing
// animation ends. Main thread only.
#include "persist/NotificationData.h"
#include "ui/BaseUI.h"

#include "engine/scene/Object.h"
#include "engine/templates/Event.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class Category;
class Character;
namespace engine {
class Animator;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

// Whether a reservation at `time` on `days` clashes with a saved one: another (not `editingId`)
// switched-on reservation at the same a.m./p.m., hour and minute on at least one of the days.
bool ReservationClashes(const std::vector<VxLocalNotification::NotificationData>& saved, std::optional<std::int32_t> editingId,
                        const VxLocalNotification::NotificationTime& time,
                        const std::vector<VxLocalNotification::DayOfWeek>& days);

class PopupCallReserve : public BaseUI {
public:
    static constexpr std::array<const char*, 2> hourTypes = {"AM", "PM"};
    static constexpr std::array<int, 12> hours = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    static constexpr std::array<int, 12> minutes = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
    static constexpr std::array<VxLocalNotification::DayOfWeek, 7> days = {
        VxLocalNotification::DayOfWeek::Sunday,   VxLocalNotification::DayOfWeek::Monday,
        VxLocalNotification::DayOfWeek::Tuesday,  VxLocalNotification::DayOfWeek::Wednesday,
        VxLocalNotification::DayOfWeek::Thursday, VxLocalNotification::DayOfWeek::Friday,
        VxLocalNotification::DayOfWeek::Saturday};
    static constexpr const char* kItemTemplate = "UI/Setting/CallReserveCategoryItem";
    static constexpr const char* kNoCallText = "통화 선택";
    static constexpr const char* kNoCategoryText = "카테고리 선택";
    static constexpr const char* kCallGoneText = "통화를 다시 골라 주세요";

    // Before the popup starts: edit `data`.
    void EditDataSetting(const VxLocalNotification::NotificationData& data);

    void ClickCategory();
    void ClickSong();
    void ClickCategoryBg();
    void ClickSongBg();
    void ClickTimeType();
    void ClickTimeHour();
    void ClickTimeMinute();
    void ClickSaveBtn();
    void ClickCancelBtn();
    void ClickBackBtn();
    void PopupAnimationEnd();
    void Release() override;

    // Choosing an item of the choosers (as a tap on it does).
    void ChooseCategory(Category& category);
    void ChooseCall(Character& character);

    bool SaveEnabled() const;
    const Character* CurrentCharacter() const { return currentCharacter; }
    // The chosen days in toggle order.
    std::vector<VxLocalNotification::DayOfWeek> ChosenDays() const;
    VxLocalNotification::NotificationTime ChosenTime() const;

    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> categoryList, categotyContent, songList, songContent;
    engine::Handle<engine::Text> categoryText, callText, timeType, timeHour, timeMinute;
    engine::Handle<engine::GameObject> disable, saveBtn, saveDisable;
    // The parent of the seven day toggles, Sunday first.
    engine::Handle<engine::GameObject> dayToggles;
    engine::Event<> ClickConfirm;
    engine::Event<> ClickCancel;

    bool isEdit = false;
    std::optional<VxLocalNotification::NotificationData> notificationData;
    std::optional<VxLocalNotification::NotificationData> editCompareData;
    bool clickStatus = false;
    bool isBackClick = false;

protected:
    void Start() override;

private:
    void BuildCategoryItems();
    void BuildCallItems(Category& category);
    void ShowTime();
    void CheckSaveButton();
    void PaintToggle(std::size_t index);
    void Close();
    bool ChangedFromStored() const;
    static void LayOutItems(engine::GameObject& content);

    std::vector<Category*> editedCategory;
    std::vector<engine::Handle<engine::GameObject>> categoryItems_;
    std::vector<engine::Handle<engine::GameObject>> callListObj;
    std::vector<engine::Handle<engine::Toggle>> toggles;
    Character* currentCharacter = nullptr;
    int hourTypeIndex = 0;
    int hour_ = 12;    // as shown: a stored hour stays as it was until stepped
    int minute_ = 0;
};
