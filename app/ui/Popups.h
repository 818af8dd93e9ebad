#pragma once
// Opening the two popups every screen uses. Each places a new popup from its template under
// `parent` (keeping the template's layout; nullptr: a root of the active scene) and answers it,
// or nullptr (logged) when the template does not load. The callbacks run once, after the
// popup's closing animation; an empty one is skipped. Main thread only.
#include "ui/PopupButtonState.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}
class PopupCommon;
class PopupMainCommon;

namespace Popups {

using PopupCallback = std::function<void()>;

// The message popup "UI/Popup/PopupCommon". `buttonNum` 1 or less: confirm only; 2 or more:
// confirm and cancel. Empty button texts read "확인" and "취소".
PopupCommon* ShowMessagePopup(engine::GameObject* parent, const std::string& title, const std::string& message,
                              PopupCallback confirmEvent, PopupCallback cancelEvent, int buttonNum,
                              const std::string& confirmBtnText = "", const std::string& cancelBtnText = "");
// The main popup "UI/Popup/PopupMainCommon" with the chosen look of each side.
PopupMainCommon* ShowCommonPopup(engine::GameObject* parent, const std::string& title, const std::string& message,
                                 PopupCallback confirmEvent, PopupCallback cancelEvent, int buttonNum,
                                 ConfirmBtnState confirmBtnState = ConfirmBtnState::NORMAL,
                                 CancelBtnState cancelBtnState = CancelBtnState::NORMAL);

}  // namespace Popups
