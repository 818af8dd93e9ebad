#pragma once
// The parents' page behind the parental gate: the push and background-music switches, the list
// of call reservations (add, open to edit, switch on and off, delete in edit mode), and the way
// to the notice, FAQ and downloaded-contents pages and the support mail. Its data belongs to
// SaveManager; the page keeps only the list objects it shows. Deletions chosen in edit mode are
// applied on "complete"; leaving by back in edit mode keeps every reservation.
// Setting::Open is the entry the main screen's gate calls. Main thread only.
#include "persist/NotificationData.h"
#include "ui/PageView.h"

#include <string>
#include <vector>

class Setting : public PageView {
public:
    static constexpr const char* kTemplate = "UI/Setting/Setting";
    // Where the sub-pages' templates are: "UI/Setting/" + menu name.
    static constexpr const char* kTemplateFolder = "UI/Setting/";

    // Opens the page under `parent` (the main screen's panel); none when the template does not
    // load (logged).
    static Setting* Open(engine::GameObject* parent);

    void ClickPushSet();
    void ClickBgSoundSet();
    void ClickCallAdd();
    void ClickCallRemove();
    void ClickCallComplete();
    void ClickNotice() { GotoMenu("Notice"); }
    void ClickFAQ() { GotoMenu("FAQ"); }
    void ClickDownloadList() { GotoMenu("DownloadList"); }
    void ClickInquire();
    // Rebuilds the list from the store (also the editor's confirm callback).
    void CallReserveRefresh();
    // Opens a sub-page ("Notice", "FAQ", "DownloadList") under the settings panel.
    engine::GameObject* GotoMenu(const std::string& menuName);

    void ClickReserveListItem(const VxLocalNotification::NotificationData& data);
    void ClickReserveCheck(VxLocalNotification::NotificationData& data, engine::GameObject& enableCheck,
                           engine::GameObject& disableCheck);
    void ClickReserveDisableCheck(VxLocalNotification::NotificationData& data, engine::GameObject& enableCheck,
                                  engine::GameObject& disableCheck);
    void ClickReserveDelete(engine::GameObject& item, const VxLocalNotification::NotificationData& data);

    bool IsEditMode() const { return editMode_; }
    const std::vector<engine::Handle<engine::GameObject>>& ReserveItems() const { return reserveItem; }

    // The text of a reservation's time: "AM" or "PM", the hour as stored, the minute in two
    // digits ("PM 3:05").
    static std::string TimeText(const VxLocalNotification::NotificationTime& time);

    engine::Handle<engine::GameObject> scrollContent;
    engine::Handle<engine::GameObject> addBtn, addBtnDisable, removeBtn, removeBtnDisable, completeBtn;
    engine::Handle<engine::GameObject> pushEnable, pushDisable, bgSoundEnable, bgSoundDisable;

protected:
    void OnOpen() override;
    void OnClosed() override;

private:
    void ShowPush(bool on);
    void ShowBgSound(bool on);
    void Fill(engine::GameObject& item, std::size_t index);
    void LayOutList();

    engine::Handle<engine::GameObject> reserveEmpty;
    std::vector<engine::Handle<engine::GameObject>> reserveItem;
    // The record each list object shows, in the same order.
    std::vector<VxLocalNotification::NotificationData> reserveData_;
    std::vector<VxLocalNotification::NotificationData> reserveNotificationItem;
    bool editMode_ = false;
};
