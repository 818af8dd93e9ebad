/*
 * Sets the buttons of the message popup: SetButtonNum shows or hides the cancel button and lays
 * out the row, SetButtonText fills both labels.
 */
#include "ui/PopupCommon.h"

#include "core/Constants.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace {
const engine::ComponentRegistration<PopupCommon, ChoicePopup> kPopupCommon("PopupCommon", [](auto& type) {
    type.Operation("SetButtonNum", &PopupCommon::SetButtonNum)
        .Field("confirmText", &PopupCommon::confirmText)
        .Field("cancelText", &PopupCommon::cancelText)
        .Field("confirmBtn", &PopupCommon::confirmBtn)
        .Field("cancelBtn", &PopupCommon::cancelBtn);
});
}  // namespace

// Only the cancel button's visibility changes, so 0 gives the same popup as 1.
void PopupCommon::SetButtonNum(int num) {
    if (cancelBtn) cancelBtn->SetActive(num >= 2);
    ArrangeRow(cancelBtn.Get(), confirmBtn.Get());
}

// Each label falls back by itself, so one custom text can stand beside one default.
void PopupCommon::SetButtonText(const std::string& positive, const std::string& negative) {
    if (confirmText) confirmText->text = positive.empty() ? Constants::_confirm : positive;
    if (cancelText) cancelText->text = negative.empty() ? Constants::_cancel : negative;
}
