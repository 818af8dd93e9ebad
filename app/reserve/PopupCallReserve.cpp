/*
 * Runs the popup in which the user makes or edits a call reservation: a category, a downloaded
 * call in it, a time and weekdays. EditDataSetting has to come before Start, which fills the
 * controls from its data or, without it, with a blank reservation. Choices go into the fields, and
 * CheckSaveButton then shows whether they suffice. Saving looks for a clash, writes through
 * SaveManager and closes; closing leads to PopupAnimationEnd, which reports the outcome and
 * removes the popup.
 */
#include "reserve/PopupCallReserve.h"

#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "ui/ClickSound.h"
#include "ui/PageView.h"
#include "ui/PopupAnimation.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

using VxLocalNotification::DayOfWeek;
using VxLocalNotification::NotificationData;
using VxLocalNotification::NotificationTime;

namespace {
// Operations and fields are bound by these strings, so their spelling, "categotyContent" included,
// has to match whatever refers to them by name.
const engine::ComponentRegistration<PopupCallReserve, BaseUI> kPopupCallReserve("PopupCallReserve", [](auto& type) {
    type.Operation("ClickCategory", &PopupCallReserve::ClickCategory)
        .Operation("ClickSong", &PopupCallReserve::ClickSong)
        .Operation("ClickCategoryBg", &PopupCallReserve::ClickCategoryBg)
        .Operation("ClickSongBg", &PopupCallReserve::ClickSongBg)
        .Operation("ClickTimeType", &PopupCallReserve::ClickTimeType)
        .Operation("ClickTimeHour", &PopupCallReserve::ClickTimeHour)
        .Operation("ClickTimeMinute", &PopupCallReserve::ClickTimeMinute)
        .Operation("ClickSaveBtn", &PopupCallReserve::ClickSaveBtn)
        .Operation("ClickCancelBtn", &PopupCallReserve::ClickCancelBtn)
        .Operation("ClickBackBtn", &PopupCallReserve::ClickBackBtn)
        .Operation("PopupAnimationEnd", &PopupCallReserve::PopupAnimationEnd)
        .Field("anim", &PopupCallReserve::anim)
        .Field("parent", &PopupCallReserve::parent)
        .Field("categoryList", &PopupCallReserve::categoryList)
        .Field("categotyContent", &PopupCallReserve::categotyContent)
        .Field("songList", &PopupCallReserve::songList)
        .Field("songContent", &PopupCallReserve::songContent)
        .Field("categoryText", &PopupCallReserve::categoryText)
        .Field("callText", &PopupCallReserve::callText)
        .Field("timeType", &PopupCallReserve::timeType)
        .Field("timeHour", &PopupCallReserve::timeHour)
        .Field("timeMinute", &PopupCallReserve::timeMinute)
        .Field("disable", &PopupCallReserve::disable)
        .Field("saveBtn", &PopupCallReserve::saveBtn)
        .Field("saveDisable", &PopupCallReserve::saveDisable)
        .Field("dayToggles", &PopupCallReserve::dayToggles)
        .Field("ClickConfirm", &PopupCallReserve::ClickConfirm)
        .Field("ClickCancel", &PopupCallReserve::ClickCancel);
});

constexpr engine::Color kToggleOnLabel{1, 1, 1, 1};
constexpr engine::Color kToggleOffLabel{103 / 255.0f, 103 / 255.0f, 103 / 255.0f, 1};
constexpr float kItemHeight = 110;
constexpr float kItemGap = 12;

// An empty handle, or one whose object is gone, makes this and SetText do nothing, so callers need
// no check of their own.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* target = label.Get()) target->text = text;
}

std::string TwoDigits(int value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

// A missing list and null entries are skipped, so callers may use the pointers unchecked. An empty
// result makes BuildCategoryItems leave the category out.
std::vector<Character*> DownloadedOf(Category& category) {
    std::vector<Character*> downloaded;
    if (std::vector<Character*>* items = CharacterManager::Instance().GetCharacters(&category))
        for (Character* item : *items)
            if (item && item->IsAlreadyDownloaded()) downloaded.push_back(item);
    return downloaded;
}

std::vector<Category*> CallCategories() {
    // No category answer is treated as an empty list, so the loops over it simply do not run.
    return CharacterManager::Instance().GetCategory(VxNetwork::CategoryType::CALL).value_or(std::vector<Category*>{});
}
}  // namespace

// A clash needs the same half of the day, hour and minute and at least one shared weekday. A saved
// 7:30 on Monday and Wednesday clashes with a new 7:30 on Wednesday and Friday in the same half of
// the day, but not with one on Friday alone.
bool ReservationClashes(const std::vector<NotificationData>& saved, std::optional<std::int32_t> editingId,
                        const NotificationTime& time, const std::vector<DayOfWeek>& chosenDays) {
    return std::any_of(saved.begin(), saved.end(), [&](const NotificationData& other) {
        // Disabled reservations, the one being edited and those without a time cannot clash.
        if (!other._isEnable || (editingId && other._id == *editingId) || !other._time) return false;
        if (other._time->_amOrPm != time._amOrPm || other._time->_hour != time._hour || other._time->_minute != time._minute)
            return false;
        return std::any_of(chosenDays.begin(), chosenDays.end(), [&](DayOfWeek day) {
            return std::find(other._days.begin(), other._days.end(), day) != other._days.end();
        });
    });
}

void PopupCallReserve::EditDataSetting(const NotificationData& data) {
    isEdit = true;
    // Two copies are kept: this one is handed to SaveManager on saving, while editCompareData
    // stays as the reference for ChangedFromStored.
    notificationData = data;
    editCompareData = data;
}

void PopupCallReserve::Start() {
    // Paired with RemoveView in PopupAnimationEnd.
    DalboVx::Instance().AddViews(GetGameObject());
    PopupAnimation::Open(anim.Get());
    // The toggles are collected in child order, and toggle i stands for days[i] from here on, so
    // the order of the row in the scene decides which weekday a toggle means.
    if (engine::GameObject* row = dayToggles.Get())
        for (engine::GameObject* child : row->Children())
            if (auto* toggle = child->GetComponent<engine::Toggle>()) toggles.push_back(*toggle);
    // The listeners outlive neither assumption nor popup: they hold a handle, so a change that
    // arrives after the popup is gone is ignored.
    const engine::Handle<PopupCallReserve> self(*this);
    for (std::size_t i = 0; i < toggles.size(); ++i)
        toggles[i]->onValueChanged.AddListener([self, i](bool) {
            if (PopupCallReserve* popup = self.Get()) {
                popup->PaintToggle(i);
                ClickSound::Play();
                popup->CheckSaveButton();
            }
        });
    BuildCategoryItems();

    if (!isEdit || !notificationData) {
        hourTypeIndex = 0;
        hour_ = 12;
        minute_ = 0;
        // Set without notifying, so that filling the popup plays no click sounds.
        for (auto& toggle : toggles) toggle->SetIsOnWithoutNotify(false);
    } else {
        const NotificationData& data = *notificationData;
        // The last match wins, as the catalogue may list a content in two categories.
        Category* found = nullptr;
        Character* call = nullptr;
        for (Category* category : CallCategories())
            if (std::vector<Character*>* items = CharacterManager::Instance().GetCharacters(category))
                for (Character* item : *items)
                    if (item && item->Id() == data._contentsId) {
                        found = category;
                        call = item;
                    }
        // A call that is still in the catalogue but no longer downloaded is treated as gone too.
        // No current call is set in that case, so the user has to choose one again before saving.
        if (found && call && call->IsAlreadyDownloaded()) {
            BuildCallItems(*found);
            SetText(categoryText, found->Name());
            SetText(callText, call->Name());
            currentCharacter = call;
            SetActive(disable, false);
        } else {
            engine::log::Warning("The reserved call {0} is no longer among the downloaded calls; choose a call again",
                                 data._contentsId);
            SetText(categoryText, kNoCategoryText);
            SetText(callText, kCallGoneText);
        }
        // A stored reservation without a time is shown as 12:00 in the first half of the day; true
        // maps to index 0, the reverse of ChosenTime.
        const NotificationTime time = data._time.value_or(NotificationTime(true, 12, 0));
        hourTypeIndex = time._amOrPm ? 0 : 1;
        hour_ = time._hour;
        minute_ = time._minute;
        for (std::size_t i = 0; i < toggles.size(); ++i)
            toggles[i]->SetIsOnWithoutNotify(std::find(data._days.begin(), data._days.end(), days[i]) != data._days.end());
    }
    // The silent setting above bypassed the listeners, so the label colours are brought up to date
    // here.
    for (std::size_t i = 0; i < toggles.size(); ++i) PaintToggle(i);
    ShowTime();
}

void PopupCallReserve::PaintToggle(std::size_t index) {
    engine::Toggle* toggle = toggles[index].Get();
    if (!toggle) return;
    // The label is either a "Text" object below the toggle's first child or that child itself. If
    // neither is found, the colour stays as it is.
    engine::GameObject* first = toggle->GetGameObject().GetChild(0);
    engine::GameObject* label = first ? first->FindChild("Text") : nullptr;
    if (!label && first && first->Name() == "Text") label = first;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->color = toggle->IsOn() ? kToggleOnLabel : kToggleOffLabel;
}

void PopupCallReserve::BuildCategoryItems() {
    editedCategory.clear();
    engine::GameObject* content = categotyContent.Get();
    for (Category* category : CallCategories()) {
        if (DownloadedOf(*category).empty()) continue;
        // ClickCategory reads this list to tell whether there is something to choose from, so it
        // takes in just the categories with a downloaded call.
        editedCategory.push_back(category);
        engine::GameObject* item = UiTemplates::Instantiate(kItemTemplate, content);
        if (!item) continue;
        categoryItems_.push_back(*item);
        if (engine::GameObject* label = item->FindChild("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->text = category->Name();
        // The click listener holds the popup by handle but the category by plain pointer, so the
        // category has to stay alive as long as its item can be clicked.
        const engine::Handle<PopupCallReserve> self(*this);
        if (auto* button = item->GetComponent<engine::Button>())
            button->onClick.AddListener([self, category] {
                if (PopupCallReserve* popup = self.Get()) popup->ChooseCategory(*category);
            });
    }
    if (content) LayOutItems(*content);
}

void PopupCallReserve::BuildCallItems(Category& category) {
    // The items of the previous category are destroyed at once, not at some later point, so they
    // are no longer children of the content when LayOutItems runs below.
    for (const auto& item : callListObj)
        if (engine::GameObject* object = item.Get()) engine::DestroyImmediate(object);
    callListObj.clear();
    engine::GameObject* content = songContent.Get();
    for (Character* call : DownloadedOf(category)) {
        engine::GameObject* item = UiTemplates::Instantiate(kItemTemplate, content);
        if (!item) continue;
        callListObj.push_back(*item);
        if (engine::GameObject* label = item->FindChild("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->text = call->Name();
        const engine::Handle<PopupCallReserve> self(*this);
        if (auto* button = item->GetComponent<engine::Button>())
            button->onClick.AddListener([self, call] {
                if (PopupCallReserve* popup = self.Get()) popup->ChooseCall(*call);
            });
    }
    if (content) LayOutItems(*content);
}

void PopupCallReserve::LayOutItems(engine::GameObject& content) {
    // Items are stacked downwards from the top centre, 110 + 12 = 122 units apart. Three items sit
    // at 0, -122 and -244, and the content becomes 366 high, which includes the gap after the last
    // one.
    float y = 0;
    for (engine::GameObject* child : content.Children()) {
        engine::RectTransform* rect = child->GetRectTransform();
        // An object waiting to be destroyed may still be listed as a child; counting it would
        // leave a hole in the column.
        if (!rect || child->IsDestroyPending()) continue;
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -y});
        y += kItemHeight + kItemGap;
    }
    // Just the height follows the items; the width is written back unchanged.
    if (engine::RectTransform* rect = content.GetRectTransform()) rect->SetSizeDelta({rect->SizeDelta().x, y});
}

void PopupCallReserve::ClickCategory() {
    ClickSound::Play();
    // With no downloaded call in the catalogue the list would open blank, so a message is shown
    // instead.
    if (!editedCategory.empty()) {
        SetActive(categoryList, true);
        return;
    }
    VxFunction::ShowMessagePopup(SettingPanel(GetGameObject().Parent()), Constants::_info, Constants::_noDownloadContents,
                                 nullptr, nullptr, 1, "확인", "취소");
}

void PopupCallReserve::ClickSong() {
    ClickSound::Play();
    SetActive(songList, true);
}

void PopupCallReserve::ClickCategoryBg() { SetActive(categoryList, false); }
void PopupCallReserve::ClickSongBg() { SetActive(songList, false); }

void PopupCallReserve::ChooseCategory(Category& category) {
    ClickSound::Play();
    SetText(categoryText, category.Name());
    // The earlier call may belong to another category, so it is dropped. This has to precede
    // CheckSaveButton, which then switches saving off until ChooseCall sets a new one.
    currentCharacter = nullptr;
    SetText(callText, kNoCallText);
    SetActive(disable, false);
    SetActive(categoryList, false);
    CheckSaveButton();
    BuildCallItems(category);
}

void PopupCallReserve::ChooseCall(Character& character) {
    ClickSound::Play();
    SetText(callText, character.Name());
    // Set before CheckSaveButton, which reads it; with at least one weekday on, saving becomes
    // possible here.
    currentCharacter = &character;
    SetActive(songList, false);
    CheckSaveButton();
}

void PopupCallReserve::ClickTimeType() {
    ClickSound::Play();
    // Flips between 0 and 1, the two values ShowTime uses as an index into hourTypes.
    hourTypeIndex = 1 - hourTypeIndex;
    ShowTime();
}

void PopupCallReserve::ClickTimeHour() {
    ClickSound::Play();
    // Steps through 1 to 12: 11 becomes 12, 12 becomes 1, and a stored hour outside that range
    // restarts at 1. The half of the day does not change with it.
    hour_ = hour_ >= 12 || hour_ < 1 ? 1 : hour_ + 1;
    ShowTime();
}

void PopupCallReserve::ClickTimeMinute() {
    ClickSound::Play();
    // The next five-minute mark (a stored 7 steps to 10), wrapping from 55 to 00.
    minute_ = (minute_ / 5 + 1) * 5;
    if (minute_ >= 60 || minute_ < 0) minute_ = 0;
    ShowTime();
}

void PopupCallReserve::ShowTime() {
    SetText(timeType, hourTypes[static_cast<std::size_t>(hourTypeIndex)]);
    SetText(timeHour, std::to_string(hour_));
    SetText(timeMinute, TwoDigits(minute_));
    // Start ends with ShowTime and relies on this call for the first state of the save button.
    CheckSaveButton();
}

// The days come out in the order of the days table, not in the order of the clicks;
// ChangedFromStored compares them position by position.
std::vector<DayOfWeek> PopupCallReserve::ChosenDays() const {
    std::vector<DayOfWeek> chosen;
    // Bounded by the shorter of the two lists, so a surplus toggle has no weekday and is left out.
    for (std::size_t i = 0; i < toggles.size() && i < days.size(); ++i)
        if (toggles[i] && toggles[i]->IsOn()) chosen.push_back(days[i]);
    return chosen;
}

NotificationTime PopupCallReserve::ChosenTime() const { return NotificationTime(hourTypeIndex == 0, hour_, minute_); }

// The time is not asked about, because the popup holds one from Start on.
bool PopupCallReserve::SaveEnabled() const { return currentCharacter && !ChosenDays().empty(); }

void PopupCallReserve::CheckSaveButton() {
    const bool enabled = SaveEnabled();
    // Two objects take turns: one is shown while saving is possible, the other while it is not.
    SetActive(saveBtn, enabled);
    SetActive(saveDisable, !enabled);
}

bool PopupCallReserve::ChangedFromStored() const {
    // A new reservation has nothing to compare with and counts as changed, so ClickSaveBtn stores
    // it.
    if (!isEdit || !editCompareData) return true;
    const NotificationData& stored = *editCompareData;
    // The order of the tests matters: a missing call or a missing stored time ends the chain
    // before it would be dereferenced. The weekday lists are compared in order, so the same days
    // stored in another order count as a change.
    return !currentCharacter || currentCharacter->Id() != stored._contentsId || !stored._time ||
           !(ChosenTime() == *stored._time) || ChosenDays() != stored._days;
}

void PopupCallReserve::ClickSaveBtn() {
    clickStatus = true;
    const std::vector<DayOfWeek> chosen = ChosenDays();
    // Repeats the conditions of SaveEnabled, as this operation can be invoked by name whatever the
    // button shows.
    if (chosen.empty() || !currentCharacter) return;
    SaveManager& save = SaveManager::Instance();
    const NotificationTime time = ChosenTime();
    // The id keeps an edit from clashing with its own stored copy: adding Tuesday to a Monday
    // reservation at an unchanged time would otherwise be refused.
    const std::optional<std::int32_t> editing = isEdit && notificationData ? std::optional(notificationData->_id) : std::nullopt;
    if (ReservationClashes(save.GetAllNotification(), editing, time, chosen)) {
        VxFunction::ShowMessagePopup(SettingPanel(GetGameObject().Parent()), Constants::_info, Constants::_notiSameTimeInfo,
                                     nullptr, nullptr, 1, "확인", "취소");
        return;
    }
    // An edit that changes nothing leaves the stored reservation (its order and ids) alone.
    if (ChangedFromStored())
        save.SaveNotification(isEdit && notificationData ? &*notificationData : nullptr, currentCharacter->Id(),
                              currentCharacter->Name(), chosen, time._amOrPm, time._hour, time._minute);
    // Reached by an unchanged edit too, which therefore closes the popup as a confirmed one.
    ClickBackBtn();
}

void PopupCallReserve::ClickCancelBtn() {
    // Has to be set before closing, because without an animation PopupAnimationEnd runs inside
    // ClickBackBtn and reads it right there.
    clickStatus = false;
    ClickBackBtn();
}

void PopupCallReserve::ClickBackBtn() {
    // Marks the close as wanted; PopupAnimationEnd leaves the popup standing without it.
    isBackClick = true;
    const bool animated = PopupAnimation::Close(anim.Get());
    ClickSound::Play();
    // When no closing animation was started there is no end of one to wait for, so the final step
    // is taken directly. It destroys the popup, so nothing should follow it here.
    if (!animated) PopupAnimationEnd();
}

void PopupCallReserve::Release() {
    // A release from outside takes the cancel path, and does so only when MarkRelease answers
    // true.
    if (MarkRelease()) ClickCancelBtn();
}

void PopupCallReserve::PopupAnimationEnd() {
    // The outcome is reported before the popup is taken down, so listeners run while it is still
    // registered as a view.
    if (clickStatus) ClickConfirm.Invoke();
    else ClickCancel.Invoke();
    if (!isBackClick) return;
    // The root is looked up with a null check, so the popup can still be destroyed when there is
    // none.
    if (DalboVx* root = DalboVx::FindInstance()) root->RemoveView(GetGameObject());
    // When a parent is set it is destroyed in place of the popup's own object, so the enclosing
    // object does not stay behind.
    engine::Destroy(parent ? parent.Get() : &GetGameObject());
}
