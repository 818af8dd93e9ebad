#pragma once
// What the message popup (PopupCommon) and the main popup (PopupMainCommon) share: a title, a
// message, a confirm and a cancel side, and their life on the view stack.
//
//   first active  pushed on the root's view stack, the opening run of "popup_animation"
//   ConfirmClick  clickStatus 1, the closing run, the click sound
//   CancelClick   clickStatus 0, the same
//   Release       (back key) once: CancelClick
//   PopupAnimationEnd (end of the closing run) ClickConfirm or ClickCancel by clickStatus,
//                 then off the view stack and `parent` destroyed
//
// So the callbacks run after the closing animation, and one of the two per popup. A press
// during the closing restarts it with the new choice. Main thread only.
#include "ui/BaseUI.h"

#include "engine/scene/Object.h"
#include "engine/templates/Event.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

class ChoicePopup : public BaseUI {
public:
    // A click callback as callers hand it in (ShowMessagePopup, ShowCommonPopup).
    using PopupEvent = std::function<void()>;

    static constexpr int kConfirm = 1;
    static constexpr int kCancel = 0;

    void SetTitle(const std::string& title);
    void SetMessage(const std::string& message);
    // Adds a callback to ClickConfirm / ClickCancel; an empty one adds nothing.
    void AddClickEvents(PopupEvent confirmEvent, PopupEvent cancelEvent);

    void ConfirmClick();
    void CancelClick();
    void Release() override;
    void PopupAnimationEnd();

    bool IsClosing() const { return isBackClick; }
    int ClickStatus() const { return clickStatus; }

    bool isBackClick = false;
    int clickStatus = kCancel;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> messageText;
    engine::Event<> ClickConfirm;
    engine::Event<> ClickCancel;

protected:
    void Start() override;
    // Places the two sides of a button row: side by side when both are shown, the shown one
    // centred when only one is.
    static void ArrangeRow(engine::GameObject* left, engine::GameObject* right);

private:
    void Close(int status);
};
