/*
 * Drives a settings page with two switches and a list of reserved calls, using SaveManager as the
 * source of what is shown. CallReserveRefresh rebuilds the list from the saved notifications, Fill
 * binds each row's buttons to an index in reserveData_, and LayOutList places the rows. Adding and
 * editing go through an editor popup whose confirmation triggers a new refresh. Deleting takes two
 * steps: ClickReserveDelete only collects entries, and ClickCallComplete removes them from the
 * save and refreshes.
 */
#include "ui/Setting.h"

#include "persist/SaveManager.h"
#include "core/VxFunction.h"
#include "reserve/PopupCallReserve.h"
#include "ui/ClickSound.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <array>

using VxLocalNotification::NotificationData;

namespace {
const engine::ComponentRegistration<Setting, PageView> kSetting("Setting", [](auto& type) {
    type.Operation("ClickPushSet", &Setting::ClickPushSet)
        .Operation("ClickBgSoundSet", &Setting::ClickBgSoundSet)
        .Operation("ClickCallAdd", &Setting::ClickCallAdd)
        .Operation("ClickCallRemove", &Setting::ClickCallRemove)
        .Operation("ClickCallComplete", &Setting::ClickCallComplete)
        .Operation("ClickNotice", &Setting::ClickNotice)
        .Operation("ClickFAQ", &Setting::ClickFAQ)
        .Operation("ClickDownloadList", &Setting::ClickDownloadList)
        .Operation("ClickInquire", &Setting::ClickInquire)
        .Operation("CallReserveRefresh", &Setting::CallReserveRefresh)
        .Field("scrollContent", &Setting::scrollContent)
        .Field("addBtn", &Setting::addBtn)
        .Field("addBtnDisable", &Setting::addBtnDisable)
        .Field("removeBtn", &Setting::removeBtn)
        .Field("removeBtnDisable", &Setting::removeBtnDisable)
        .Field("completeBtn", &Setting::completeBtn)
        .Field("pushEnable", &Setting::pushEnable)
        .Field("pushDisable", &Setting::pushDisable)
        .Field("bgSoundEnable", &Setting::bgSoundEnable)
        .Field("bgSoundDisable", &Setting::bgSoundDisable);
});

constexpr const char* kItemTemplate = "UI/Setting/ReserveListItem";
constexpr const char* kEmptyTemplate = "UI/Setting/ReserveListEmptyItem";
constexpr const char* kEditorTemplate = "UI/Setting/PopupCallReserve";
// Child names of the marks in a row's Panel, indexed by the DayOfWeek number, so the order must
// stay Sunday first.
constexpr std::array<const char*, 7> kDayMarks = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The list's items one under another, in canvas units.
constexpr float kItemHeight = 150;
constexpr float kItemGap = 16;

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Looked up by name on each call, so no pointer is kept; null when the object is not found or has
// no audio source.
engine::AudioSource* BgSound() {
    engine::GameObject* object = engine::GameObject::Find("BgSound");
    return object ? object->GetComponent<engine::AudioSource>() : nullptr;
}

// Connects a click of the button on `object` (nothing when it has none).
template <class F>
void OnClick(engine::GameObject* object, F handler) {
    // Listeners add up, so each button is connected once, right after its row is created.
    if (!object) return;
    if (auto* button = object->GetComponent<engine::Button>()) button->onClick.AddListener(std::move(handler));
}
}  // namespace

Setting* Setting::Open(engine::GameObject* parent) {
    Setting* page = UiTemplates::InstantiateWith<Setting>(kTemplate, parent);
    if (page) page->GetGameObject().SetActive(true);
    return page;
}

// Only the minute is padded: hour 7 and minute 5 with _amOrPm true read "AM 7:05".
std::string Setting::TimeText(const VxLocalNotification::NotificationTime& time) {
    return std::string(time._amOrPm ? "AM" : "PM") + " " + std::to_string(time._hour) + ":" +
           (time._minute <= 9 ? "0" : "") + std::to_string(time._minute);
}

void Setting::OnOpen() {
    const SaveManager& save = SaveManager::Instance();
    ShowPush(save.GetIsPush());
    // The flag is passed on unchanged: true shows bgSoundEnable, and ClickBgSoundSet likewise
    // takes true to mean that the sound plays.
    ShowBgSound(save.GetIsBackgroundMuted());
    CallReserveRefresh();
}

void Setting::OnClosed() { engine::log::Info("AnimationTest"); }

void Setting::ShowPush(bool on) {
    SetActive(pushEnable, on);
    SetActive(pushDisable, !on);
}

void Setting::ShowBgSound(bool on) {
    SetActive(bgSoundEnable, on);
    SetActive(bgSoundDisable, !on);
}

void Setting::ClickPushSet() {
    SaveManager& save = SaveManager::Instance();
    save.SetPush(!save.GetIsPush());
    // Read back from the save, so the switch shows what is stored there.
    ShowPush(save.GetIsPush());
}

void Setting::ClickBgSoundSet() {
    SaveManager& save = SaveManager::Instance();
    save.SetBackgroudMute(!save.GetIsBackgroundMuted());
    const bool plays = save.GetIsBackgroundMuted();
    ShowBgSound(plays);
    engine::AudioSource* source = BgSound();
    if (!source) return;
    // A paused source is resumed with UnPause, which continues where it stopped. Play is for a
    // source that is neither paused nor playing, and one that already plays is left alone.
    if (!plays) source->Pause();
    else if (source->IsPaused()) source->UnPause();
    else if (!source->IsPlaying()) source->Play();
}

void Setting::CallReserveRefresh() {
    // Destroyed immediately, so the old rows are gone before new ones with the same names are
    // placed under the content.
    if (engine::GameObject* empty = reserveEmpty.Get()) engine::DestroyImmediate(empty);
    reserveEmpty = nullptr;
    for (auto it = reserveItem.rbegin(); it != reserveItem.rend(); ++it)
        if (engine::GameObject* item = it->Get()) engine::DestroyImmediate(item);
    reserveItem.clear();
    // Deletions collected but not completed are forgotten here, so their rows come back from the
    // save.
    reserveNotificationItem.clear();
    // Reloaded only after the old rows are gone, because their click handlers index into it.
    reserveData_ = SaveManager::Instance().GetAllNotification();
    editMode_ = false;
    SetActive(addBtn, true);
    SetActive(addBtnDisable, false);
    SetActive(completeBtn, false);
    // With no reservations the placeholder takes the list's place, and the remove button gives way
    // to its disabled look.
    if (reserveData_.empty()) {
        reserveEmpty = UiTemplates::Instantiate(kEmptyTemplate, scrollContent.Get());
        SetActive(removeBtn, false);
        SetActive(removeBtnDisable, true);
        LayOutList();
        return;
    }
    for (std::size_t i = 0; i < reserveData_.size(); ++i) {
        engine::GameObject* item = UiTemplates::Instantiate(kItemTemplate, scrollContent.Get());
        // A row that does not load is skipped; the others keep their own i, so their handlers
        // still reach the right entry.
        if (!item) continue;
        // The name must be unique within the list, because ClickReserveDelete finds the row by it.
        item->SetName("callReserve" + std::to_string(i));
        reserveItem.push_back(*item);
        Fill(*item, i);
    }
    SetActive(removeBtn, true);
    SetActive(removeBtnDisable, false);
    LayOutList();
}

void Setting::Fill(engine::GameObject& item, std::size_t index) {
    const NotificationData& data = reserveData_[index];
    engine::GameObject* info = item.GetChild(0);
    if (engine::GameObject* title = info ? info->FindChild("ReserveTitle") : nullptr)
        if (auto* text = title->GetComponent<engine::Text>()) text->text = data._title;
    if (engine::GameObject* panel = info ? info->FindChild("Panel") : nullptr) {
        // Marks are only switched on here, never off, so this relies on a newly placed row. A day
        // number outside the seven names is ignored.
        for (VxLocalNotification::DayOfWeek day : data._days) {
            const auto number = static_cast<std::size_t>(day);
            if (number < kDayMarks.size()) SetActive(panel->FindChild(kDayMarks[number]), true);
        }
        if (engine::GameObject* time = panel->FindChild("Time"))
            if (auto* text = time->GetComponent<engine::Text>(); text && data._time) text->text = TimeText(*data._time);
    }
    engine::GameObject* check = item.FindChild("CheckBtn");
    engine::GameObject* disableCheck = item.FindChild("DisableCheck");
    // The two objects are the two faces of one switch: CheckBtn shows for an enabled entry,
    // DisableCheck for a disabled one.
    SetActive(check, data._isEnable);
    SetActive(disableCheck, !data._isEnable);
    // Stays hidden until ClickCallRemove swaps it in for the check buttons.
    SetActive(item.FindChild("DeleteBtn"), false);

    // The handlers keep handles and an index instead of pointers: a handle tests empty once its
    // object is gone, and the index is resolved in reserveData_ at the moment of the click.
    // Deleting a row does not shrink reserveData_, so the other rows' indices stay right until the
    // next refresh.
    const engine::Handle<Setting> self(*this);
    const engine::Handle<engine::GameObject> itemHandle(item), checkHandle(check), disableHandle(disableCheck);
    OnClick(item.FindChild("Panel"), [self, index] {
        if (Setting* page = self.Get()) page->ClickReserveListItem(page->reserveData_[index]);
    });
    OnClick(check, [self, index, checkHandle, disableHandle] {
        if (Setting* page = self.Get(); page && checkHandle && disableHandle)
            page->ClickReserveCheck(page->reserveData_[index], *checkHandle, *disableHandle);
    });
    OnClick(disableCheck, [self, index, checkHandle, disableHandle] {
        if (Setting* page = self.Get(); page && checkHandle && disableHandle)
            page->ClickReserveDisableCheck(page->reserveData_[index], *checkHandle, *disableHandle);
    });
    OnClick(item.FindChild("DeleteBtn"), [self, index, itemHandle] {
        if (Setting* page = self.Get(); page && itemHandle) page->ClickReserveDelete(*itemHandle, page->reserveData_[index]);
    });
}

// Items stand one under another from the content's top; the content is as tall as they are.
void Setting::LayOutList() {
    engine::GameObject* content = scrollContent.Get();
    if (!content || !content->GetRectTransform()) return;
    float y = 0;
    // With anchors and pivot at the top centre, positions count from the content's upper edge, and
    // going down is negative. Three rows 150 high stand at 0, -166 and -332, and y ends at 498,
    // the last gap included.
    const auto place = [&y](engine::GameObject& object) {
        engine::RectTransform* rect = object.GetRectTransform();
        if (!rect) return;
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -y});
        y += rect->SizeDelta().y + kItemGap;
    };
    if (engine::GameObject* empty = reserveEmpty.Get()) place(*empty);
    for (const auto& item : reserveItem)
        if (engine::GameObject* object = item.Get()) place(*object);
    engine::RectTransform* rect = content->GetRectTransform();
    // The minimum of 150 keeps the content from collapsing when every row has been deleted but not
    // yet completed; the placeholder appears only with the next refresh. The width is kept.
    rect->SetSizeDelta({rect->SizeDelta().x, std::max(y, kItemHeight)});
}

// Runs on a tap of the enabled face, so it switches the entry off; ClickReserveDisableCheck is its
// mirror. The handlers pass the page's own element of reserveData_, not a copy.
void Setting::ClickReserveCheck(NotificationData& data, engine::GameObject& enableCheck, engine::GameObject& disableCheck) {
    ClickSound::Play();
    enableCheck.SetActive(false);
    disableCheck.SetActive(true);
    SaveManager::Instance().DisableNotification(data);
}

void Setting::ClickReserveDisableCheck(NotificationData& data, engine::GameObject& enableCheck,
                                       engine::GameObject& disableCheck) {
    ClickSound::Play();
    enableCheck.SetActive(true);
    disableCheck.SetActive(false);
    SaveManager::Instance().EnableNotification(data, {});
}

void Setting::ClickReserveListItem(const NotificationData& data) {
    ClickSound::Play();
    // This page's parent is only the fallback for where the editor opens.
    PopupCallReserve* editor = UiTemplates::InstantiateWith<PopupCallReserve>(kEditorTemplate, SettingPanel(GetGameObject().Parent()));
    if (!editor) return;
    const engine::Handle<Setting> self(*this);
    // The handle covers a page that is destroyed before the editor confirms. Each click places a
    // new editor, so the listener is added to it once.
    editor->ClickConfirm.AddListener([self] {
        if (Setting* page = self.Get()) page->CallReserveRefresh();
    });
    // Given before activation, so the editor already has the entry when it becomes active.
    editor->EditDataSetting(data);
    editor->GetGameObject().SetActive(true);
}

// Takes the same steps as ClickReserveListItem but without EditDataSetting, so the editor is given
// no existing entry.
void Setting::ClickCallAdd() {
    ClickSound::Play();
    PopupCallReserve* editor = UiTemplates::InstantiateWith<PopupCallReserve>(kEditorTemplate, SettingPanel(GetGameObject().Parent()));
    if (!editor) return;
    const engine::Handle<Setting> self(*this);
    editor->ClickConfirm.AddListener([self] {
        if (Setting* page = self.Get()) page->CallReserveRefresh();
    });
    editor->GetGameObject().SetActive(true);
}

// Enters delete mode: each row trades its check buttons for the delete button, while nothing in
// the save changes.
void Setting::ClickCallRemove() {
    ClickSound::Play();
    editMode_ = true;
    SetActive(addBtn, false);
    SetActive(addBtnDisable, true);
    SetActive(completeBtn, true);
    SetActive(removeBtn, false);
    // Both looks of the remove button are hidden, since completeBtn takes over until the next
    // refresh restores the normal buttons.
    SetActive(removeBtnDisable, false);
    for (const auto& handle : reserveItem) {
        engine::GameObject* item = handle.Get();
        if (!item) continue;
        SetActive(item->FindChild("CheckBtn"), false);
        SetActive(item->FindChild("DisableCheck"), false);
        SetActive(item->FindChild("DeleteBtn"), true);
    }
}

void Setting::ClickReserveDelete(engine::GameObject& item, const NotificationData& data) {
    ClickSound::Play();
    // Keeps a copy for ClickCallComplete; the save still holds the entry until then.
    reserveNotificationItem.push_back(data);
    const std::string name = item.Name();
    // Also drops handles whose object is already gone. The row has to leave reserveItem before
    // LayOutList runs, or it would still take up space.
    std::erase_if(reserveItem, [&name](const engine::Handle<engine::GameObject>& handle) { return !handle || handle->Name() == name; });
    engine::Destroy(&item);
    // The items below move up at once; the destroyed one is already out of the list.
    LayOutList();
}

void Setting::ClickCallComplete() {
    ClickSound::Play();
    // Must come before the refresh, which reloads whatever the save still holds; an entry not yet
    // removed would reappear.
    for (const NotificationData& data : reserveNotificationItem) SaveManager::Instance().RemoveNotification(data._id, true);
    reserveNotificationItem.clear();
    CallReserveRefresh();
}

void Setting::ClickInquire() {
    ClickSound::Play();
    VxFunction::SendEmail("", "", "");
}

// Opens another page by appending menuName to kTemplateFolder, so the name must match a template
// there. This page is not closed, and the result is null when the template cannot be placed.
engine::GameObject* Setting::GotoMenu(const std::string& menuName) {
    ClickSound::Play();
    engine::GameObject* page = UiTemplates::Instantiate(kTemplateFolder + menuName, SettingPanel(GetGameObject().Parent()));
    if (page) page->SetActive(true);
    return page;
}
