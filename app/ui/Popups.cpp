/*
 * Builds both shared popups in the same way: place the template, set texts and buttons, attach the
 * callbacks, activate, and hand the popup back.
 */
#include "ui/Popups.h"

#include "ui/PopupCommon.h"
#include "ui/PopupMainCommon.h"
#include "ui/UiTemplates.h"

namespace {
constexpr const char* kPopupCommon = "UI/Popup/PopupCommon";
constexpr const char* kPopupMainCommon = "UI/Popup/PopupMainCommon";
}  // namespace

namespace Popups {

PopupCommon* ShowMessagePopup(engine::GameObject* parent, const std::string& title, const std::string& message,
                              PopupCallback confirmEvent, PopupCallback cancelEvent, int buttonNum,
                              const std::string& confirmBtnText, const std::string& cancelBtnText) {
    PopupCommon* popup = UiTemplates::InstantiateWith<PopupCommon>(kPopupCommon, parent);
    // No popup was placed, so the callbacks are dropped without running.
    if (!popup) return nullptr;
    popup->SetTitle(title);
    popup->SetButtonText(confirmBtnText, cancelBtnText);
    popup->SetMessage(message);
    popup->SetButtonNum(buttonNum);
    // The callbacks are moved from here, so the two parameters must not be used after this line.
    popup->AddClickEvents(std::move(confirmEvent), std::move(cancelEvent));
    // Last, so the popup becomes active with its texts, buttons and callbacks already in place.
    popup->GetGameObject().SetActive(true);
    return popup;
}

PopupMainCommon* ShowCommonPopup(engine::GameObject* parent, const std::string& title, const std::string& message,
                                 PopupCallback confirmEvent, PopupCallback cancelEvent, int buttonNum,
                                 ConfirmBtnState confirmBtnState, CancelBtnState cancelBtnState) {
    PopupMainCommon* popup = UiTemplates::InstantiateWith<PopupMainCommon>(kPopupMainCommon, parent);
    if (!popup) return nullptr;
    popup->SetTitle(title);
    popup->SetMessage(message);
    popup->SetConfirmBtnState(confirmBtnState);
    popup->SetCancelBtnState(cancelBtnState);
    // Decides whether the cancel side is seen: with buttonNum 1 the look from cancelBtnState is
    // still set, but its panel is hidden.
    popup->SetButtonNum(buttonNum);
    popup->AddClickEvents(std::move(confirmEvent), std::move(cancelEvent));
    popup->GetGameObject().SetActive(true);
    return popup;
}

}  // namespace Popups
