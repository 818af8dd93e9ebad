#pragma once
// The main popup: a title, a message and one or two buttons whose look the caller picks from
// fixed variants — a plain confirm or the call-connect button on the confirm side; a plain
// close, the call-refuse or the hide-for-today button on the cancel side
// (VxFunction::ShowCommonPopup opens it from the template "UI/Popup/PopupMainCommon"). Its life
// is ChoicePopup's. Main thread only.
#include "ui/ChoicePopup.h"
#include "ui/PopupButtonState.h"

class PopupMainCommon : public ChoicePopup {
public:
    // 2 or more shows the cancel row; the confirm row is always shown.
    void SetButtonNum(int num);
    void SetConfirmBtnState(ConfirmBtnState state);
    void SetCancelBtnState(CancelBtnState state);

    engine::Handle<engine::GameObject> confirmBtn;     // plain confirm
    engine::Handle<engine::GameObject> connectBtn;     // call-connect confirm
    engine::Handle<engine::GameObject> noSeeBtn;       // hide-for-today cancel
    engine::Handle<engine::GameObject> callCloseBtn;   // call-refuse cancel
    engine::Handle<engine::GameObject> closeBtn;       // plain cancel
    engine::Handle<engine::GameObject> negativeBtnPanel;
    engine::Handle<engine::GameObject> positiveBtnPanel;
};
