#pragma once
// The message popup: a title, a message and one or two buttons whose labels the caller
// chooses (VxFunction::ShowMessagePopup opens it from the template "UI/Popup/PopupCommon").
// Its life is ChoicePopup's. Main thread only.
#include "ui/ChoicePopup.h"

#include <string>

class PopupCommon : public ChoicePopup {
public:
    // 1 or less: the confirm button only; 2 or more: both.
    void SetButtonNum(int num);
    // The button labels; an empty one becomes the message table's "확인" / "취소".
    void SetButtonText(const std::string& positive, const std::string& negative);

    engine::Handle<engine::Text> confirmText;
    engine::Handle<engine::Text> cancelText;
    engine::Handle<engine::GameObject> confirmBtn;
    engine::Handle<engine::GameObject> cancelBtn;
};
