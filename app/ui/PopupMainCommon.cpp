/*
 * Switches the main popup's objects on and off. SetButtonNum works on the two rows and the two
 * state setters on the button variants, so neither touches the other's objects.
 */
#include "ui/PopupMainCommon.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
const engine::ComponentRegistration<PopupMainCommon, ChoicePopup> kPopupMainCommon("PopupMainCommon", [](auto& type) {
    type.Operation("SetButtonNum", &PopupMainCommon::SetButtonNum)
        .Field("confirmBtn", &PopupMainCommon::confirmBtn)
        .Field("connectBtn", &PopupMainCommon::connectBtn)
        .Field("noSeeBtn", &PopupMainCommon::noSeeBtn)
        .Field("callCloseBtn", &PopupMainCommon::callCloseBtn)
        .Field("closeBtn", &PopupMainCommon::closeBtn)
        .Field("negativeBtnPanel", &PopupMainCommon::negativeBtnPanel)
        .Field("positiveBtnPanel", &PopupMainCommon::positiveBtnPanel);
});

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void PopupMainCommon::SetButtonNum(int num) {
    Show(positiveBtnPanel, true);
    Show(negativeBtnPanel, num >= 2);
    ArrangeRow(negativeBtnPanel.Get(), positiveBtnPanel.Get());
}

// One variant goes on as the other goes off, so a repeated call replaces the earlier choice.
void PopupMainCommon::SetConfirmBtnState(ConfirmBtnState state) {
    const bool call = state == ConfirmBtnState::CALL;
    Show(confirmBtn, !call);
    Show(connectBtn, call);
}

void PopupMainCommon::SetCancelBtnState(CancelBtnState state) {
    // The plain close button is the fallback: a value that is neither CALL nor NOSEE also shows
    // it, so such a value still gets a button.
    Show(closeBtn, state != CancelBtnState::CALL && state != CancelBtnState::NOSEE);
    Show(callCloseBtn, state == CancelBtnState::CALL);
    Show(noSeeBtn, state == CancelBtnState::NOSEE);
}
